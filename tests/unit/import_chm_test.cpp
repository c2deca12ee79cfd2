/*
 * Checks the import of compiled HTML Help files, from whole books down to the links between
 * directory chunks. Help() lists the entries of a sound book, a test changes a copy,
 * test::WriteChm packs it into bytes, and ReadChmBytes puts those on disk for ReadChm, whose
 * ImportedBook or ImportError is compared. Directory() instead builds the bare chunk structure by
 * hand, so that CheckChmDirectory can be given single bad links. Both refusal tests run through a
 * table of cases and match part of the error's text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChmBook.h"
#include "ChmDirectory.h"
#include "ChmWriter.h"
#include "TestPlatform.h"
#include "common/FileIo.h"

namespace ebook::tool {
namespace {

using test::ChmEntry;

// Nesting comes from UL alone, since no LI is closed. The entries cover an escaped ampersand, a
// backslash in a path, a fragment, an ms-its: prefix, the byte E9 for é as windows-1252 spells it,
// an entry without a page, and a link to gone.htm, which Help() does not hold. The leading site
// properties object must not become a line of the contents.
const char kContents[] =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\"><HTML><HEAD><!-- Sitemap 1.0 --></HEAD>"
    "<BODY><OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\">"
    "</OBJECT><UL>"
    "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Welcome\">"
    "<param name=\"Local\" value=\"index.htm\"></OBJECT>"
    "<UL><LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Getting &amp; started\">"
    "<param name=\"Local\" value=\"html\\start.htm#first\"></OBJECT>"
    "<UL><LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Deeper\">"
    "<param name=\"Local\" value=\"ms-its:help.chm::/html/deep.htm\"></OBJECT></UL>"
    "</UL>"
    "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Caf\xe9\"></OBJECT>"
    "<UL><LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Missing\">"
    "<param name=\"Local\" value=\"gone.htm\"></OBJECT></UL>"
    "</UL></BODY></HTML>";

// lamp has two Local values and must come out as two lines with the same keyword, while See also
// has none and keeps an empty page field.
const char kIndex[] =
    "<HTML><BODY><UL>"
    "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"lamp\">"
    "<param name=\"Local\" value=\"index.htm\"><param name=\"Local\" value=\"html/deep.htm#l\">"
    "</OBJECT><UL><LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"oil\">"
    "<param name=\"Local\" value=\"html/start.htm\"></OBJECT></UL>"
    "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"See also\"></OBJECT>"
    "</UL></BODY></HTML>";

std::vector<ChmEntry> Help() {
  // Tests reach into this list by position: erasing the first entry takes out /#SYSTEM, and
  // files[3] is /help.hhc, so a new order changes what they test.
  return {
      {"/#SYSTEM", test::ChmSystemData("help.hhc", "help.hhk", "html/start.htm", "Lamp Help")},
      {"/#TOPICS", "internal"},
      {"/$FIftiMain", "internal"},
      {"/help.hhc", kContents},
      {"/help.hhk", kIndex},
      {"/index.htm", "<title>Welcome</title>lamp"},
      {"/html/", ""},
      {"/html/start.htm", "<title>Start</title>oil"},
      {"/html/deep.htm", "<title>Deep</title>wick"},
      {"/pics/lamp.gif", "GIF89a"},
  };
}

ImportedBook ReadChmBytes(const std::string& bytes) {
  test::ScratchFolder folder("chm");
  WriteWholeFile(folder.path() / "help.chm", bytes);
  return ReadChm(folder.path() / "help.chm");
}

std::vector<std::string> Paths(const ImportedBook& book) {
  std::vector<std::string> paths;
  for (const ImportedFile& f : book.files) paths.push_back(f.path);
  // Sorted so that the comparison does not depend on the order in which ReadChm lists the files.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(ImportChm, ReadsFilesContentsIndexTitleAndHome) {
  const ImportedBook book = ReadChmBytes(test::WriteChm(Help()));
  EXPECT_EQ(Paths(book), (std::vector<std::string>{"html/deep.htm", "html/start.htm", "index.htm",
                                                   "pics/lamp.gif"}));
  EXPECT_EQ(book.title, "Lamp Help");
  // The home page comes from the system data, not from the contents, whose first page is
  // index.htm.
  EXPECT_EQ(book.home, "html/start.htm");
  // Page names come out in upper case with forward slashes, the fragment keeps its case, and two
  // blanks mark each level: html\start.htm#first becomes HTML/START.HTM#first.
  EXPECT_EQ(book.contents,
            "Welcome\tINDEX.HTM\n"
            "  Getting & started\tHTML/START.HTM#first\n"
            "    Deeper\tHTML/DEEP.HTM\n"
            "Caf\xc3\xa9\t\n"
            "  Missing\t\n");
  EXPECT_EQ(book.readingOrder,
            (std::vector<std::string>{"index.htm", "html/start.htm", "html/deep.htm"}));
  EXPECT_EQ(book.keywordIndex,
            "lamp\tINDEX.HTM\n"
            "lamp\tHTML/DEEP.HTM#l\n"
            "  oil\tHTML/START.HTM\n"
            "See also\t\n");
  // Café names no page and is a heading without complaint; the one warning is for the dead link of
  // Missing.
  ASSERT_EQ(book.warnings.size(), 1u);
  EXPECT_EQ(book.warnings[0],
            "the contents link to a file the CHM lacks (GONE.HTM); those lines are headings");
}

TEST(ImportChm, WithoutSystemDataFindsTheSitemapsAndOpensOnTheFirstPage) {
  std::vector<ChmEntry> files = Help();
  files.erase(files.begin());
  const ImportedBook book = ReadChmBytes(test::WriteChm(files));
  EXPECT_EQ(book.title, "");
  EXPECT_EQ(book.home, "index.htm");
  // 19 characters are the first line's 18, line feed included, and the first blank of the next
  // line, which shows that the nesting was read too.
  EXPECT_EQ(book.contents.substr(0, 19), "Welcome\tINDEX.HTM\n ");
  EXPECT_FALSE(book.keywordIndex.empty());
}

TEST(ImportChm, SitemapNestedBeyondAnyHelpFileGivesNoContents) {
  std::string deep;
  // 3000 lists are opened and none is closed. The import must still return a book, with empty
  // contents and a warning, instead of throwing.
  for (int i = 0; i < 3000; ++i) deep += "<UL><LI><OBJECT type=\"text/sitemap\"></OBJECT>";
  std::vector<ChmEntry> files = Help();
  files[3].content = deep;  // /help.hhc
  const ImportedBook book = ReadChmBytes(test::WriteChm(files));
  EXPECT_EQ(book.contents, "");
  ASSERT_FALSE(book.warnings.empty());
  EXPECT_EQ(book.warnings[0], "help.hhc: no contents read from it");
}

TEST(ImportChm, RefusesWhatIsNoSoundChm) {
  std::string truncated = test::WriteChm(Help());
  // Cuts the file before offset 0xDC, the field in the first listing chunk that the next case
  // patches.
  truncated.resize(0x70);
  // The listing chunk names itself as the next (chmlib would walk it for ever).
  std::string circle = test::WriteChm(Help());
  // The first listing chunk starts at 0x60 + 0x18 + 0x54 = 0xCC, and its next field lies 0x10
  // further on, after the tag and three 4-byte values, as in Directory(). Zero there names chunk
  // 0, the chunk itself.
  circle.replace(0x60 + 0x18 + 0x54 + 0x10, 4, std::string(4, '\0'));
  std::vector<ChmEntry> huge = Help(), bomb = Help();
  // The third value is the length the entry claims. 3,000,000,000 bytes exceed 1024 MB
  // (1,073,741,824), while 100,000,000 stay under that bound and must be caught by the separate
  // bomb check.
  huge.push_back({"/big.bin", "x", 3'000'000'000});
  bomb.push_back({"/big.bin", "x", 100'000'000});
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"not a CHM", "ITSF but nothing else", "not a compiled HTML Help file"},
      {"truncated", truncated, "not a compiled HTML Help file"},
      {"a name with ..", test::WriteChm({{"/../evil.htm", "x"}, {"/index.htm", "x"}}),
       "'/../evil.htm', a name that leaves it"},
      {"no page", test::WriteChm({{"/pics/a.gif", "GIF89a"}}), "holds no HTML page"},
      {"past the bound", test::WriteChm(huge), "would unpack to more than 1024 MB"},
      {"a bomb", test::WriteChm(bomb), "decompression bomb"},
      {"listing chunks in a circle", circle, "its listing chunks run in a circle"},
      {"a length past the file", test::WriteChm({{"/index.htm", "x", 5000}}), "damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadChmBytes(c.bytes);
      ADD_FAILURE() << "imported";
    } catch (const ImportError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A directory of two chunks as CheckChmDirectory reads it: chunk 0 a listing
// chunk whose next is `next`, chunk 1 an index chunk naming `child`.
std::string Directory(std::uint32_t next, std::uint32_t child, std::uint32_t chunkSize = 0x100) {
  std::string file(0x60, '\0');
  file.replace(0, 4, "ITSF");
  // Byte 0x48 holds the directory's offset, here 0x60, the length of this header, so the ITSP part
  // appended to it is found there.
  file[0x48] = 0x60;
  std::string itsp = "ITSP";
  // chunkSize goes into this header field alone; the chunks built below stay 0x100 bytes long.
  for (const std::uint32_t v : {1u, 0x54u, 0x0Au, chunkSize, 2u, 2u, 1u, 0u, 0u})
    test::PutChmLe(itsp, v, 4);
  itsp.resize(0x54, '\0');
  std::string listing = "PMGL";
  for (const std::uint32_t v : {0u, 0u, 0xFFFFFFFFu, next}) test::PutChmLe(listing, v, 4);
  std::string index = "PMGI";
  // Free space: 0x100 less 8 bytes for the tag and this field, less a 3-byte entry of name length,
  // letter and child. The child takes one byte while it is below 128.
  test::PutChmLe(index, 0x100 - 8 - 3, 4);
  // The literal is in two pieces because \x01a would be read as one hex escape.
  index += std::string(
      "\x01"
      "a",
      2);  // a name of one letter
  test::PutEncodedInt(index, child);
  listing.resize(0x100, '\0');
  index.resize(0x100, '\0');
  return file + itsp + listing + index;
}

TEST(ImportChm, DirectoryWhoseLinksComeBackIsRefused) {
  const struct {
    const char* name;
    std::string file;
    const char* message;  // "" when the directory is sound
  } cases[] = {
      {"sound", Directory(0xFFFFFFFF, 0), ""},
      {"listing names itself next", Directory(0, 0), "listing chunks run in a circle"},
      {"listing runs past the chunks", Directory(7, 0), "listing chunks run in a circle"},
      {"index names itself", Directory(0xFFFFFFFF, 1), "index names a chunk that is not below it"},
      {"index names a later chunk", Directory(0xFFFFFFFF, 5), "not below it"},
      {"chunks of 1 MB", Directory(0xFFFFFFFF, 0, 1 << 20), "directory chunks are 1048576 bytes"},
      // chmlib reads a listing header past such a chunk and walked for ever.
      {"chunks of 16 bytes", Directory(0xFFFFFFFF, 0, 16), "directory chunks are 16 bytes"},
      {"no directory at all", "ITSF", ""},  // chmlib refuses it itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      CheckChmDirectory(c.file);
      EXPECT_STREQ(c.message, "");
    } catch (const ImportError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Finding an empty text succeeds, so the check above cannot fail for a sound directory that
      // was refused; this one does.
      EXPECT_STRNE(c.message, "");
    }
  }
}

}  // namespace
}  // namespace ebook::tool
