#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestPlatform.h"
#include "common/FileIo.h"
#include "navigation/BookmarkIni.h"
#include "navigation/FileBookmarkStore.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

constexpr char kGroup[] = "/Software/ORVELA eBook/Alpha42";

TEST(IniValues, ReadsTheFormWxFileConfigWrote) {
  const std::string text =
      "; a comment\n"
      "[Software/ORVELA\\ eBook/Alpha42]\n"
      "bookmark=ebook://pages/A.HTM\n"
      "[Software/ORVELA\\ eBook/Quoted]\r\n"
      "bookmark = \" ebook://pages/B \\\"x\\\" C\\\\D.HTM \"\r\n"
      "[Software/ORVELA\\ eBook/Later]\n"
      "bookmark=first\n"
      "bookmark=second\n";
  EXPECT_EQ(ReadIniValue(text, kGroup, "bookmark"), "ebook://pages/A.HTM");
  EXPECT_EQ(ReadIniValue(text, "Software/ORVELA eBook/Quoted", "bookmark"),
            " ebook://pages/B \"x\" C\\D.HTM ");
  EXPECT_EQ(ReadIniValue(text, "/Software/ORVELA eBook/Later", "bookmark"), "second");
  EXPECT_EQ(ReadIniValue(text, "/Software/ORVELA eBook", "bookmark"), std::nullopt);
  EXPECT_EQ(ReadIniValue(text, kGroup, "other"), std::nullopt);
  EXPECT_EQ(ReadIniValue("", kGroup, "bookmark"), std::nullopt);
}

// Values come back byte for byte: no variables expanded, nothing rewritten.
TEST(IniValues, ValuesRoundTripByteForByte) {
  const std::string values[] = {
      "ebook://pages/A$HOME.HTM",
      "file:///tmp/${USER}/%USERPROFILE%/x.htm",
      " blanks at both ends ",
      "\"quoted\"",
      "\"",
      "back\\slash\\",
      "tab\there\nnew line\rcr",
      "caf\xC3\xA9 and caf\xE9 and \xFF\xFE",
      "semi;colon #hash [bracket] =equals",
      "",
  };
  std::string text;
  for (const std::string& value : values) {
    text = WriteIniValue(text, kGroup, "bookmark", value);
    EXPECT_EQ(ReadIniValue(text, kGroup, "bookmark"), value) << text;
  }
}

// A save changes the book's own line only: other books, comments and lines
// that cannot be parsed (not UTF-8, no "=", no "]") stay exactly as they were.
TEST(IniValues, SavesKeepEveryOtherLineAsItIs) {
  const std::string before =
      "; comment \xE9\n"
      "[Software/ORVELA\\ eBook/Other1]\r\n"
      "bookmark=ebook://pages/O\xE9.HTM\r\n"
      "garbage line \xFF\xFE without equals\n"
      "[broken group\n"
      "[Software/ORVELA\\ eBook/Alpha42]\n"
      "bookmark=old\r\n"
      "keep=this\n"
      "[Software/ORVELA\\ eBook/Other2]\n"
      "bookmark=x";
  std::string after = WriteIniValue(before, kGroup, "bookmark", "new$HOME");
  std::string expected = before;
  expected.replace(expected.find("bookmark=old"), 12, "bookmark=new$HOME");
  EXPECT_EQ(after, expected);

  // A group without the value gets it after its header; a new group goes last.
  after = WriteIniValue(before, "/Software/ORVELA eBook/Other2", "other", "v");
  EXPECT_EQ(after, std::string(before).replace(before.find("Other2]\n") + 8, 0, "other=v\n"));
  after = WriteIniValue(before, "/Software/ORVELA eBook/New, One+~", "bookmark", "n");
  EXPECT_EQ(after, before + "\n[Software/ORVELA\\ eBook/New\\,\\ One\\+\\~]\nbookmark=n\n");
  EXPECT_EQ(ReadIniValue(after, "/Software/ORVELA eBook/New, One+~", "bookmark"), "n");
  EXPECT_EQ(ReadIniValue(after, "/Software/ORVELA eBook/Other1", "bookmark"),
            "ebook://pages/O\xE9.HTM");
}

class FileBookmarkStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ebook-bm-" + std::to_string(test::ProcessNumber()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FileBookmarkStoreTest, KeepsOtherBooksAndIsReplacedWhole) {
  FileBookmarkStore store(dir_ / "bookmarks.ini");
  EXPECT_EQ(store.Read("Alpha", "42"), "");
  ASSERT_TRUE(store.Write("Alpha", "42", "ebook://pages/A.HTM"));
  ASSERT_TRUE(store.Write("Beta", "", "ebook://pages/B.HTM"));
  ASSERT_TRUE(store.Write("Alpha", "43", "x"));
  ASSERT_TRUE(store.Write("Deep\\er", "..", "ebook://pages/D.HTM?q=1#f"));
  ASSERT_TRUE(store.Write("Alpha", "42", "ebook://pages/A$HOME.HTM"));
  EXPECT_EQ(store.Read("Alpha", "42"), "ebook://pages/A$HOME.HTM");
  EXPECT_EQ(store.Read("Beta", ""), "ebook://pages/B.HTM");
  EXPECT_EQ(store.Read("Deep\\er", ".."), "ebook://pages/D.HTM?q=1#f");
  const std::string text = ReadWholeFile(dir_ / "bookmarks.ini");
  EXPECT_NE(text.find("[Software/ORVELA\\ eBook/Alpha42]\nbookmark=ebook://pages/A$HOME.HTM\n"),
            std::string::npos)
      << text;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "bookmarks.ini" || name == "bookmarks.ini.lock") << name;
  }
}

// The view's values live beside the bookmark in the book's group: a file an
// earlier viewer wrote (the bookmark alone) stays readable, a save of the
// view keeps the bookmark, and the values are set in one save.
TEST_F(FileBookmarkStoreTest, ViewValuesSitBesideTheBookmarkOfOldFiles) {
  const fs::path file = dir_ / "bookmarks.ini";
  fs::create_directories(dir_);
  WriteWholeFile(file, "[Software/ORVELA\\ eBook/Alpha42]\nbookmark=ebook://pages/A.HTM\n");
  FileBookmarkStore store(file);
  EXPECT_EQ(store.Read("Alpha", "42"), "ebook://pages/A.HTM");
  EXPECT_EQ(store.ReadValue("Alpha", "42", "zoom"), "");
  ASSERT_TRUE(store.WriteValues("Alpha", "42", {{"zoom", "150"}, {"window", "10,20,640,480"}}));
  EXPECT_EQ(store.Read("Alpha", "42"), "ebook://pages/A.HTM");
  EXPECT_EQ(store.ReadValue("Alpha", "42", "zoom"), "150");
  EXPECT_EQ(store.ReadValue("Alpha", "42", "window"), "10,20,640,480");
  EXPECT_EQ(store.ReadValue("Alpha", "43", "zoom"), "");
  // One section, the bookmark's line as it was, one line per value.
  const std::string text = ReadWholeFile(file);
  EXPECT_EQ(text.find("[Software"), text.rfind("[Software")) << text;
  for (const char* line :
       {"\nbookmark=ebook://pages/A.HTM\n", "\nzoom=150\n", "\nwindow=10,20,640,480\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

// A damaged file (a byte that is not UTF-8) loses nothing at the next save,
// and temporary files that a killed save left behind are removed; files of
// the reader's own beside it, however alike in name, are kept.
TEST_F(FileBookmarkStoreTest, DamagedFileAndLeftoversOfAKilledSave) {
  fs::create_directories(dir_);
  const fs::path file = dir_ / "bookmarks.ini";
  const std::string damaged =
      "[Software/ORVELA\\ eBook/Other1]\nbookmark=ebook://pages/\xE9\xFF.HTM\n\xC3\n";
  WriteWholeFile(file, damaged);
  const char* leftovers[] = {".bookmarks.ini.a1b2c3d4e5.part", ".bookmarks.ini.zzzzzzzzzz.part"};
  const char* readersOwn[] = {
      "bookmarks.ini.backup",          "bookmarks.ini.old001",
      "bookmarks.ini.a1B2c3",          "bookmarks.ini.XXXXXX",
      "bookmarks.ini.keep.me",         ".bookmarks.ini.Q1b2c3d4e5.part",
      ".bookmarks.ini.my notes!.part", ".bookmarks.ini.a1b2c3d4e5.part.bak"};
  for (const char* name : leftovers) WriteWholeFile(dir_ / name, "half a save");
  for (const char* name : readersOwn) WriteWholeFile(dir_ / name, "not ours");

  FileBookmarkStore store(file);
  ASSERT_TRUE(store.Write("Alpha", "42", "ebook://pages/A.HTM"));
  EXPECT_EQ(store.Read("Other", "1"), "ebook://pages/\xE9\xFF.HTM");
  EXPECT_EQ(store.Read("Alpha", "42"), "ebook://pages/A.HTM");
  EXPECT_EQ(ReadWholeFile(file).rfind(damaged, 0), 0u);
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const char* name : readersOwn) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

}  // namespace
}  // namespace ebook
