#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestPlatform.h"
#include "delivery/CaseAliases.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

TEST(CaseAliasesTest, FindsAddressesInPagesAndStyleSheets) {
#if !EBOOK_HTML_PARSER
  GTEST_SKIP() << "built without the HTML parser";
#endif
  const std::string page =
      "<html><head><link rel=stylesheet HREF=\"Style.css\">"
      "<style>body{background:url( 'Back.GIF' )} @import \"more.css\";</style></head>"
      "<body background=paper.jpg><img src='Images/Pic.gif' data-src=\"no.gif\">"
      "<a href = chapter2.htm>x</a><div style=\"background-image:url(b.png)\"></div>"
      "<object data=\"movie.swf\"></object></body></html>";
  const std::vector<std::string> expected{"Style.css", "Back.GIF",       "more.css",
                                          "paper.jpg", "Images/Pic.gif", "chapter2.htm",
                                          "b.png",     "movie.swf"};
  EXPECT_EQ(FindReferences(page, true), expected);
  // A style sheet is not scanned for attributes.
  EXPECT_EQ(FindReferences("a{src: x} b{background:url(\"f.woff\")}", false),
            std::vector<std::string>{"f.woff"});
  // Broken markup yields what it can and never reads past the end.
  EXPECT_TRUE(FindReferences(" href=\"unterminated", true).empty());
  EXPECT_TRUE(FindReferences("url(", false).empty());
  EXPECT_EQ(FindReferences(" src=", true).size(), 0u);
}

TEST(CaseAliasesTest, ResolvesOnlyLocalAddressesInsideTheFolder) {
  struct Case {
    const char* ref;
    const char* from;
    const char* expected;
  } cases[] = {
      {"Pic.gif", "", "Pic.gif"},
      {"../Pic.gif", "Sub", "Pic.gif"},
      {"./a/../b.htm", "Sub", "Sub/b.htm"},
      {"My%20Page.htm#top", "", "My Page.htm"},
      {"page.htm?x=1&y=2", "", "page.htm"},
      {"images\\Logo.GIF", "", "images/Logo.GIF"},
      {"../../etc/passwd", "Sub", ""},
      {"../x.htm", "", ""},
      {"/etc/passwd", "", ""},
      {"http://example.com/x.htm", "", ""},
      {"mailto:a@b", "", ""},
      {"javascript:void(0)", "", ""},
      {"#DO#SHOW#hi", "", ""},
      {"", "", ""},
      {"a%00b.htm", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveReference(c.ref, c.from), c.expected) << c.ref << " from " << c.from;
}

// Aliases are symbolic links for spellings that differ only in letter case:
// they mean something only where such spellings name different files.
class CaseAliasFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_UNLESS_POSIX("case aliases are links, for names that differ only in letter case");
    root_ = fs::temp_directory_path() / ("case_alias_" + std::to_string(test::ProcessNumber()));
    fs::remove_all(root_);
    folder_ = root_ / "TMP1-2";
    fs::create_directories(folder_ / "IMAGES");
    fs::create_directories(folder_ / "SUB");
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }
  void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path root_, folder_;
};

TEST_F(CaseAliasFolder, LinksReferencedSpellingsToTheStoredFiles_OnPosix) {
  Write(folder_ / "INDEX.HTM",
        "<a href='Chapter.htm'>c</a><img src=\"images/Logo.gif\"><a href='../outside.htm'>");
  Write(folder_ / "CHAPTER.HTM", "chapter");
  Write(folder_ / "IMAGES/LOGO.GIF", "gif");
  Write(folder_ / "SUB/STYLE.CSS", "body{background:url(../Images/Logo.GIF)}");
  Write(root_ / "OUTSIDE.HTM", "not ours");

  CaseAliaser aliaser(folder_);
  aliaser.AliasAllReferences();

  std::string text;
  std::getline(std::ifstream(folder_ / "Chapter.htm"), text);
  EXPECT_EQ(text, "chapter");
  std::getline(std::ifstream(folder_ / "images/Logo.gif"), text);
  EXPECT_EQ(text, "gif");
  std::getline(std::ifstream(folder_ / "Images/Logo.GIF"), text);
  EXPECT_EQ(text, "gif");
  // Links only: the stored files stay real, and each link names a sibling.
  EXPECT_TRUE(fs::is_symlink(folder_ / "Chapter.htm"));
  EXPECT_EQ(fs::read_symlink(folder_ / "Chapter.htm"), "CHAPTER.HTM");
  EXPECT_FALSE(fs::is_symlink(folder_ / "CHAPTER.HTM"));
  EXPECT_FALSE(fs::exists(root_ / "outside.htm"));
  // Deleting the folder removes the links, never what they point at.
  fs::remove_all(folder_);
  EXPECT_TRUE(fs::exists(root_ / "OUTSIDE.HTM"));
}

TEST_F(CaseAliasFolder, EnsureLeavesUnmatchedAndAmbiguousNamesAlone_OnPosix) {
  Write(folder_ / "PAGE.HTM", "p");
  Write(folder_ / "Twin.htm", "1");
  Write(folder_ / "TWIN.HTM", "2");
  CaseAliaser aliaser(folder_);
  EXPECT_TRUE(aliaser.Ensure("page.htm"));
  EXPECT_TRUE(aliaser.Ensure("page.htm"));  // already there: nothing new
  EXPECT_TRUE(aliaser.Ensure("PAGE.HTM"));
  EXPECT_EQ(aliaser.linksMade(), 1u);
  EXPECT_FALSE(aliaser.Ensure("missing.htm"));
  EXPECT_FALSE(aliaser.Ensure("twin.htm"));
  EXPECT_FALSE(aliaser.Ensure("../x"));
  EXPECT_FALSE(fs::exists(folder_ / "twin.htm"));
}

// One lower-case link per extracted file and folder, none where the name is
// taken or two names share it; a later aliaser still sees only real names, so
// the links never make a spelling ambiguous.
TEST_F(CaseAliasFolder, LowerCaseLinkForEveryNameUnlessItWouldCollide_OnPosix) {
  Write(folder_ / "INDEX.HTM", "index");
  Write(folder_ / "IMAGES/LOGO.GIF", "gif");
  Write(folder_ / "Twin.htm", "1");
  Write(folder_ / "TWIN.HTM", "2");
  Write(folder_ / "READ.ME", "real upper");
  Write(folder_ / "read.me", "real lower");
  Write(folder_ / "lower.htm", "already lower");
  fs::create_symlink("INDEX.HTM", folder_ / "Index.htm");  // an alias made earlier

  CaseAliaser first(folder_);
  // index.htm, images, IMAGES/logo.gif, sub
  EXPECT_EQ(first.AliasLowerCase(), 4u);
  std::string text;
  std::getline(std::ifstream(folder_ / "images/logo.gif"), text);
  EXPECT_EQ(text, "gif");
  EXPECT_EQ(fs::read_symlink(folder_ / "index.htm"), "INDEX.HTM");
  EXPECT_EQ(fs::read_symlink(folder_ / "images"), "IMAGES");
  EXPECT_FALSE(fs::exists(folder_ / "twin.htm"));
  std::getline(std::ifstream(folder_ / "read.me"), text);
  EXPECT_EQ(text, "real lower");
  EXPECT_FALSE(fs::is_symlink(folder_ / "lower.htm"));
  EXPECT_EQ(first.AliasLowerCase(), 0u);  // a second pass finds everything there

  CaseAliaser later(folder_);
  EXPECT_TRUE(later.Ensure("Images/Logo.Gif"));
  std::getline(std::ifstream(folder_ / "Images/Logo.Gif"), text);
  EXPECT_EQ(text, "gif");
}

// Letters beyond ASCII fold too: a lower-case link for "ÉTÉ/ŒUVRE.HTM" up
// front, and a reference in any case of them (or in windows-1252 bytes)
// reaches the stored file; "ß" has no one-letter partner and stays apart.
TEST_F(CaseAliasFolder, NonAsciiLettersFoldInBothCases_OnPosix) {
  fs::create_directories(folder_ / "\xC3\x89T\xC3\x89");
  Write(folder_ / "\xC3\x89T\xC3\x89/\xC5\x92UVRE.HTM", "oeuvre");
  Write(folder_ / "STRASSE.HTM", "strasse");

  CaseAliaser aliaser(folder_);
  // images, sub, été, été/œuvre.htm, strasse.htm
  EXPECT_EQ(aliaser.AliasLowerCase(), 5u);
  EXPECT_EQ(fs::read_symlink(folder_ / "\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");
  for (const char* spelling : {"\xC3\xA9T\xC3\x89/\xC5\x93uVRE.htm",  // éTÉ/œuVRE.htm
                               "\xE9t\xC9/\x9Cuvre.HTM"}) {           // windows-1252
    EXPECT_TRUE(aliaser.Ensure(spelling)) << spelling;
    std::string text;
    std::getline(std::ifstream(folder_ / spelling), text);
    EXPECT_EQ(text, "oeuvre") << spelling;
  }
  EXPECT_FALSE(
      aliaser.Ensure("stra\xC3\x9F"
                     "e.htm"));
}

// One page as it opens: its own references and those of its style sheets.
TEST_F(CaseAliasFolder, OnePageAndItsStyleSheetsAsItOpens_OnPosix) {
  Write(folder_ / "INDEX.HTM", "<link href='Sub/Style.css'><img src='Images/Logo.gif'>");
  Write(folder_ / "IMAGES/LOGO.GIF", "gif");
  Write(folder_ / "IMAGES/BACK.GIF", "back");
  Write(folder_ / "SUB/STYLE.CSS", "body{background:url(../Images/Back.Gif)}");
  Write(folder_ / "OTHER.HTM", "<a href='Index.Htm'>");
  CaseAliaser aliaser(folder_);
  EXPECT_EQ(aliaser.AliasReferencesOf("INDEX.HTM"), 5u);
  EXPECT_TRUE(fs::exists(folder_ / "Images/Logo.gif"));
  EXPECT_TRUE(fs::exists(folder_ / "Images/Back.Gif"));
  EXPECT_FALSE(fs::exists(folder_ / "Index.Htm"));  // another page's reference waits
  EXPECT_EQ(aliaser.AliasReferencesOf("IMAGES/LOGO.GIF"), 0u);
}

// A stop request ends the reference pass between files.
TEST_F(CaseAliasFolder, ReferencePassStopsWhenAsked_OnPosix) {
  Write(folder_ / "INDEX.HTM", "<a href='Chapter.htm'>c</a>");
  Write(folder_ / "CHAPTER.HTM", "chapter");
  const std::atomic<bool> stop{true};
  EXPECT_EQ(CaseAliaser(folder_).AliasAllReferences(&stop), 0u);
  EXPECT_FALSE(fs::exists(folder_ / "Chapter.htm"));
}

}  // namespace
}  // namespace ebook
