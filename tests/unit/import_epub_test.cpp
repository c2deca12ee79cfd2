/*
 * Checks the import of EPUB books: metadata, reading order, contents, and the refusal of damaged
 * or protected archives. Epub3() and Epub2() list the members of two sound books built from
 * Package(), Page() and a nav or NCX text; With() and Without() derive altered copies,
 * test::WriteZip packs them, and ReadEpub reads the bytes. The outcome is compared as an
 * ImportedBook or as part of an ImportError's text. Font mangling is tested as a round trip
 * through UnmangleFont, and Sha1 against known digests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EpubBook.h"
#include "FontObfuscation.h"
#include "ZipWriter.h"

namespace ebook::tool {
namespace {

using test::ZipEntry;

// The package file, the nav and the NCX all lie in OEBPS/, so a link text/ch1.xhtml in one of them
// means the member OEBPS/text/ch1.xhtml.
const char kContainer[] =
    "<?xml version=\"1.0\"?><container version=\"1.0\" "
    "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
    "<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

std::string Page(const std::string& title) {
  return "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>" +
         title + "</title></head><body><p>" + title + "</p></body></html>";
}

// toc is the manifest id of the NCX; when it is empty the spine gets no toc attribute. The
// metadata holds what the reader must tidy: runs of blanks and a line break in the title, two
// creators to be joined with a comma, and a description of escaped HTML whose tags must go. The
// identifier also serves as the key of the mangled fonts in the font test.
std::string Package(const std::string& manifest, const std::string& spine,
                    const std::string& toc = "") {
  return "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
         "unique-identifier=\"uid\" version=\"3.0\"><metadata "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"uid\">urn:uuid:"
         "0123abcd-0000-4000-8000-00000000beef</dc:identifier><dc:title>  The   Lighthouse\n"
         "Keepers </dc:title><dc:creator>Ann Author</dc:creator><dc:creator>Bo Writer"
         "</dc:creator><dc:description>&lt;p&gt;About "
         "&lt;em&gt;lights&lt;/em&gt;.&lt;/p&gt;</dc:description></metadata><manifest>" +
         manifest + "</manifest><spine" + (toc.empty() ? "" : " toc=\"" + toc + "\"") + ">" +
         spine + "</spine></package>";
}

// The landmarks list comes first, so a reader that took the first nav would return Wrong list. The
// toc has a label with inline markup, one broken over two lines, a web link and a plain span,
// which both become headings without a page, and %20 for the blank in a member's name.
const char kNav[] =
    "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
    "xmlns:epub=\"http://www.idpf.org/2007/ops\"><body>"
    "<nav epub:type=\"landmarks\"><ol><li><a href=\"text/ch2.xhtml\">Wrong list</a></li></ol></nav>"
    "<nav epub:type=\"toc\"><h1>Contents</h1><ol>"
    "<li><a href=\"text/ch1.xhtml\">Chapter <em>One</em></a><ol>"
    "<li><a href=\"text/ch1.xhtml#s2\">Section\n  two</a></li>"
    "<li><a href=\"http://example.org/\">The web</a></li></ol></li>"
    "<li><span>Part II</span><ol><li><a href=\"text/ch%202.xhtml\">Chapter Two</a></li></ol></li>"
    "</ol></nav></body></html>";

// notes.xhtml is in the spine but not in the nav, and nav.xhtml is in the manifest but not in the
// spine. The member's name has a real blank where the manifest writes %20. OEBPS/images/ is a
// folder member and must not show up among the files.
std::vector<ZipEntry> Epub3() {
  return {
      {"mimetype", "application/epub+zip"},
      {"META-INF/container.xml", kContainer, true},
      {"OEBPS/content.opf",
       Package("<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
               "properties=\"nav\"/>"
               "<item id=\"c1\" href=\"text/ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
               "<item id=\"c2\" href=\"text/ch%202.xhtml\" media-type=\"application/xhtml+xml\"/>"
               "<item id=\"c3\" href=\"text/notes.xhtml\" media-type=\"application/xhtml+xml\"/>"
               "<item id=\"css\" href=\"style/book.css\" media-type=\"text/css\"/>",
               "<itemref idref=\"c1\"/><itemref idref=\"c2\"/><itemref idref=\"c3\"/>"),
       true},
      {"OEBPS/nav.xhtml", kNav, true},
      {"OEBPS/text/ch1.xhtml", Page("One"), true},
      {"OEBPS/text/ch 2.xhtml", Page("Two")},
      {"OEBPS/text/notes.xhtml", Page("Notes"), true},
      {"OEBPS/style/book.css", "p { margin: 0 }"},
      {"OEBPS/images/", ""},
  };
}

// Three points nested in each other test the levels. The last one links to gone.html, which
// Epub2() does not hold, so books made from this text carry a warning about it.
const char kNcx[] =
    "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">"
    "<navMap><navPoint id=\"p1\"><navLabel><text>First</text></navLabel>"
    "<content src=\"ch1.html\"/><navPoint id=\"p2\"><navLabel><text>Inner</text></navLabel>"
    "<content src=\"ch1.html#inner\"/><navPoint id=\"p3\"><navLabel><text>Deepest</text>"
    "</navLabel><content src=\"ch2.html\"/></navPoint></navPoint></navPoint>"
    "<navPoint id=\"p4\"><navLabel><text>Gone</text></navLabel><content src=\"gone.html\"/>"
    "</navPoint></navMap></ncx>";

// The spine runs ch2, ch1, against the order of both the archive and the NCX, so a test can tell
// which of them the reading order follows. BrokenNavFallsBackToTheNcx replaces the package file by
// its position, members[2].
std::vector<ZipEntry> Epub2() {
  return {
      {"mimetype", "application/epub+zip"},
      {"META-INF/container.xml", kContainer},
      {"OEBPS/content.opf",
       Package("<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>"
               "<item id=\"a\" href=\"ch1.html\" media-type=\"application/xhtml+xml\"/>"
               "<item id=\"b\" href=\"ch2.html\" media-type=\"application/xhtml+xml\"/>",
               "<itemref idref=\"b\"/><itemref idref=\"a\"/>", "ncx")},
      {"OEBPS/toc.ncx", kNcx, true},
      {"OEBPS/ch1.html", Page("One")},
      {"OEBPS/ch2.html", Page("Two")},
  };
}

std::vector<std::string> Paths(const ImportedBook& book) {
  std::vector<std::string> paths;
  // Not sorted, because the order of the files is part of what the tests compare.
  for (const ImportedFile& f : book.files) paths.push_back(f.path);
  return paths;
}

// The contents are the entries of the nav or the NCX. The spine page notes.xhtml, which the nav
// lacks, is added last at level 0 under the title Page() gave it. The web link gets an empty page
// field without a warning, unlike the NCX's link to a missing page.
TEST(ImportEpub, ReadsFilesOrderContentsAndMetadata) {
  const struct {
    const char* name;
    std::vector<ZipEntry> members;
    std::vector<std::string> files, readingOrder;
    std::string contents;
    std::vector<std::string> warnings;
  } cases[] = {
      {"EPUB 3: the nav's toc, nested as written; spine pages it misses at the end",
       Epub3(),
       {"OEBPS/nav.xhtml", "OEBPS/text/ch1.xhtml", "OEBPS/text/ch 2.xhtml",
        "OEBPS/text/notes.xhtml", "OEBPS/style/book.css"},
       {"OEBPS/text/ch1.xhtml", "OEBPS/text/ch 2.xhtml", "OEBPS/text/notes.xhtml"},
       "Chapter One\tOEBPS/TEXT/CH1.XHTML\n"
       "  Section two\tOEBPS/TEXT/CH1.XHTML#s2\n"
       "  The web\t\n"
       "Part II\t\n"
       "  Chapter Two\tOEBPS/TEXT/CH 2.XHTML\n"
       "Notes\tOEBPS/TEXT/NOTES.XHTML\n",
       {}},
      {"EPUB 2: the NCX nested as written; a link to a missing page is a heading",
       Epub2(),
       {"OEBPS/ch1.html", "OEBPS/ch2.html"},
       {"OEBPS/ch2.html", "OEBPS/ch1.html"},
       "First\tOEBPS/CH1.HTML\n"
       "  Inner\tOEBPS/CH1.HTML#inner\n"
       "    Deepest\tOEBPS/CH2.HTML\n"
       "Gone\t\n",
       {"the contents link to a file the EPUB lacks (OEBPS/GONE.HTML); those lines are headings"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedBook book = ReadEpub(test::WriteZip(c.members));
    EXPECT_EQ(Paths(book), c.files);
    EXPECT_EQ(book.readingOrder, c.readingOrder);
    // Home is the first spine page: ch2.html for the EPUB 2 book, although its contents begin with
    // ch1.html.
    EXPECT_EQ(book.home, c.readingOrder.front());
    EXPECT_EQ(book.contents, c.contents);
    EXPECT_EQ(book.title, "The Lighthouse Keepers");
    EXPECT_EQ(book.author, "Ann Author, Bo Writer");
    EXPECT_EQ(book.about, "About lights.");
    EXPECT_EQ(book.warnings, c.warnings);
  }
}

TEST(ImportEpub, LeavesOutFilesThatWouldBeTheBooksOwnSettings) {
  auto members = Epub2();
  // The member says _Book and the warning _book/: the folder is recognised in another letter case
  // too.
  members.push_back({"_Book/extra/XSE1.ORVC", "[cSettings]"});
  const ImportedBook book = ReadEpub(test::WriteZip(members));
  EXPECT_EQ(Paths(book), (std::vector<std::string>{"OEBPS/ch1.html", "OEBPS/ch2.html"}));
  // The second warning is about gone.html, which the NCX of Epub2() brings with it.
  ASSERT_EQ(book.warnings.size(), 2u);
  EXPECT_EQ(book.warnings[0],
            "_Book/extra/XSE1.ORVC: left out; _book/ holds the book's own settings");
}

TEST(ImportEpub, BrokenNavFallsBackToTheNcx) {
  std::vector<ZipEntry> members = Epub2();
  // The package now lists both a nav and an NCX, so the reader has something to fall back to.
  members[2].content = Package(
      "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
      "properties=\"nav\"/><item id=\"ncx\" href=\"toc.ncx\" "
      "media-type=\"application/x-dtbncx+xml\"/>"
      "<item id=\"a\" href=\"ch1.html\" media-type=\"application/xhtml+xml\"/>"
      "<item id=\"b\" href=\"ch2.html\" media-type=\"application/xhtml+xml\"/>",
      "<itemref idref=\"a\"/><itemref idref=\"b\"/>", "ncx");
  // XML itself does not define &nbsp; and the page declares no entities, so it is not well-formed
  // XML.
  members.push_back({"OEBPS/nav.xhtml", "<html><body><nav>&nbsp;</nav></body></html>"});
  const ImportedBook book = ReadEpub(test::WriteZip(members));
  // 21 characters are the whole first line: 5 for First, the TAB, 14 for the page and the line
  // feed.
  EXPECT_EQ(book.contents.substr(0, 21), "First\tOEBPS/CH1.HTML\n");
  ASSERT_FALSE(book.warnings.empty());
  // Only the front warning is looked at, since the dead link in the NCX is reported as well.
  EXPECT_NE(book.warnings.front().find("OEBPS/nav.xhtml is broken"), std::string::npos);
}

// Replaces the member of the same name where it stands, or appends a new one. members is a copy,
// so the caller's list stays as it was.
std::vector<ZipEntry> With(std::vector<ZipEntry> members, const ZipEntry& extra) {
  for (ZipEntry& m : members)
    if (m.name == extra.name) {
      m = extra;
      return members;
    }
  members.push_back(extra);
  return members;
}

// A name that is not in the list is passed over in silence. A misspelt one would leave the book
// sound, and the refusal test would then report it as imported.
std::vector<ZipEntry> Without(std::vector<ZipEntry> members, const std::string& name) {
  std::erase_if(members, [&](const ZipEntry& m) { return m.name == name; });
  return members;
}

TEST(ImportEpub, RefusesWhatIsNoSoundEpub) {
  // 4,194,304 equal letters pack into a tiny fraction of that size, which is what the zip bomb
  // case needs.
  const std::string bomb(4 << 20, 'a');
  // A ZipEntry's fourth value is the size it claims: 2 for the 4 bytes of p {} must fail on
  // unpacking, and 0xFFFFFFF0 for a single byte is refused as a bomb. The fifth marks the member
  // as encrypted. The spine of package files only names OEBPS/content.opf, which exists but is no
  // page. The encrypted page uses AES, unlike the font manglings of the next test, which are
  // undone.
  const struct {
    const char* name;
    std::string archive;
    const char* message;  // part of the error
  } cases[] = {
      {"not a zip", "PK but nothing else", "not a zip archive"},
      {"a zip without container", test::WriteZip({{"readme.txt", "hello"}}),
       "not an EPUB: it has no META-INF/container.xml"},
      {"another mimetype", test::WriteZip(With(Epub3(), {"mimetype", "application/zip"})),
       "not an EPUB: its mimetype"},
      {"no package file", test::WriteZip(Without(Epub3(), "OEBPS/content.opf")),
       "has no package file OEBPS/content.opf"},
      {"broken package file",
       test::WriteZip(With(Epub3(), {"OEBPS/content.opf", "<package><metadata>"})),
       "package file OEBPS/content.opf is broken: line 1"},
      {"entity bomb",
       test::WriteZip(
           With(Epub3(), {"OEBPS/content.opf", "<!DOCTYPE p [<!ENTITY a \"aaaa\">]><package/>"})),
       "declares entities"},
      {"missing spine item", test::WriteZip(Without(Epub3(), "OEBPS/text/notes.xhtml")),
       "spine item OEBPS/text/notes.xhtml is missing"},
      {"a spine of package files only",
       test::WriteZip(With(
           Epub3(), {"OEBPS/content.opf",
                     Package("<item id=\"x\" href=\"content.opf\"/>", "<itemref idref=\"x\"/>")})),
       "spine lists no page of the book"},
      {"unlisted spine item",
       test::WriteZip(With(Epub3(), {"OEBPS/content.opf", Package("", "<itemref idref=\"x\"/>")})),
       "spine names 'x', which its manifest does not list"},
      {"a name with ..", test::WriteZip(With(Epub3(), {"OEBPS/../../evil.sh", "rm"})),
       "'OEBPS/../../evil.sh', a name that leaves it"},
      {"an absolute name", test::WriteZip(With(Epub3(), {"/etc/evil", "x"})),
       "'/etc/evil', a name that leaves it"},
      {"a drive name", test::WriteZip(With(Epub3(), {"C:/evil", "x"})), "a name that leaves it"},
      {"a zip bomb", test::WriteZip(With(Epub3(), {"OEBPS/big.txt", bomb, true})), "zip bomb"},
      {"a size that lies",
       test::WriteZip(With(Epub3(), {"OEBPS/style/book.css", "p {}", false, 2})),
       "does not unpack to its stated size"},
      {"a claimed size past the bound",
       test::WriteZip(With(Epub3(), {"OEBPS/huge.bin", "x", false, 0xFFFFFFF0u})), "zip bomb"},
      {"rights file (Adobe DRM)", test::WriteZip(With(Epub3(), {"META-INF/rights.xml", "<r/>"})),
       "ebook-tool does not remove protection"},
      {"encrypted pages",
       test::WriteZip(
           With(Epub3(), {"META-INF/encryption.xml",
                          "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                          "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
                          "<enc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/"
                          "xmlenc#aes128-cbc\"/><enc:CipherData><enc:CipherReference "
                          "URI=\"OEBPS/text/ch1.xhtml\"/></enc:CipherData></enc:EncryptedData>"
                          "</encryption>"})),
       "protected (OEBPS/text/ch1.xhtml): ebook-tool does not remove protection"},
      {"a zip-encrypted member",
       test::WriteZip(With(Epub3(), {"OEBPS/style/book.css", "x", false, 0, true})),
       "ebook-tool does not remove protection"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadEpub(c.archive);
      // A book that comes back means the case was accepted. The failure is recorded without ending
      // the test, so the remaining cases still run.
      ADD_FAILURE() << "imported";
    } catch (const ImportError& e) {
      // Only a part of the message is compared, so the wording around it may change; a mismatch
      // prints the whole text.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(ImportEpub, UndoesFontManglingAndLeavesOutFontsWithoutAKey) {
  // 2004 bytes reach beyond the leading stretch that either scheme changes, 1040 bytes for IDPF
  // and 1024 for Adobe, so the untouched rest is compared too.
  const std::string font = "OTTO" + std::string(2000, 'f');
  // Must equal the identifier Package() writes, because the font's key is derived from it. With
  // another one here the reader would undo the mangling with a different key.
  const std::string id = "urn:uuid:0123abcd-0000-4000-8000-00000000beef";
  const struct {
    const char* algorithm;
    FontMangling mangling;
  } cases[] = {
      {"http://www.idpf.org/2008/embedding", FontMangling::kIdpf},
      {"http://ns.adobe.com/pdf/enc#RC", FontMangling::kAdobe},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.algorithm);
    std::string mangled = font;
    ASSERT_TRUE(UnmangleFont(c.mangling, id, mangled));  // the mangling is its own inverse
    // Guards the round trip: if UnmangleFont left the bytes alone, the comparison with font below
    // would hold without anything being undone.
    ASSERT_NE(mangled, font);
    const std::string encryption =
        std::string(
            "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
            "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
            "<enc:EncryptionMethod Algorithm=\"") +
        c.algorithm +
        "\"/><enc:CipherData><enc:CipherReference URI=\"OEBPS/fonts/a.otf\"/></enc:CipherData>"
        "</enc:EncryptedData></encryption>";
    auto members = With(Epub3(), {"META-INF/encryption.xml", encryption});
    // Appended last so that the font is files.back(). No manifest item lists it, and it must be
    // imported all the same.
    members.push_back({"OEBPS/fonts/a.otf", mangled, true});
    const ImportedBook book = ReadEpub(test::WriteZip(members));
    ASSERT_EQ(book.files.back().path, "OEBPS/fonts/a.otf");
    EXPECT_EQ(book.files.back().content, font);
  }
  // Adobe's key is the identifier's UUID: without one the font is left out.
  std::string opf = Package("<item id=\"c1\" href=\"text/ch1.xhtml\"/>", "<itemref idref=\"c1\"/>");
  // The 9 characters of urn:uuid: give way to isbn:, while the digits behind them stay and must
  // not be taken for a key.
  opf.replace(opf.find("urn:uuid:"), 9, "isbn:");
  auto members = With(Epub3(), {"OEBPS/content.opf", opf});
  // These elements have neither namespace nor enc: prefix and must still be recognised, or the
  // font would be imported as an ordinary file.
  members = With(members, {"META-INF/encryption.xml",
                           "<encryption><EncryptedData><EncryptionMethod "
                           "Algorithm=\"http://ns.adobe.com/pdf/enc#RC\"/><CipherData>"
                           "<CipherReference URI=\"OEBPS/fonts/a.otf\"/></CipherData>"
                           "</EncryptedData></encryption>"});
  members.push_back({"OEBPS/fonts/a.otf", font});
  const ImportedBook book = ReadEpub(test::WriteZip(members));
  EXPECT_NE(book.files.back().path, "OEBPS/fonts/a.otf");
  // Just the font is reported; the rest of the book is imported without complaint.
  ASSERT_EQ(book.warnings.size(), 1u);
  EXPECT_NE(book.warnings[0].find("OEBPS/fonts/a.otf: left out"), std::string::npos);
}

TEST(ImportEpub, Sha1OfKnownTexts) {
  // The million letters run over many of SHA-1's 64-byte blocks, which abc does not.
  const struct {
    std::string text, hex;
  } cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : cases) {
    std::string hex;
    // An unsigned b keeps b >> 4 within 0 to 15, a valid place in the digits. The high half comes
    // first, so the byte 0xa9 is written as a9.
    for (const unsigned char b : Sha1(c.text)) {
      hex += "0123456789abcdef"[b >> 4];
      hex += "0123456789abcdef"[b & 15];
    }
    // The size stands for the text in the failure message, since one text is a million letters
    // long.
    EXPECT_EQ(hex, c.hex) << c.text.size();
  }
}

}  // namespace
}  // namespace ebook::tool
