/*
 * Checks how the viewer picks the page it opens first and how the address kept as a bookmark is
 * written and later repaired. ChooseStartPage weighs the home page, the stored bookmark, the start
 * argument and the contents order. BookmarkAddressOf cuts commands off an address before it is
 * kept. MendStoredBookmark moves a bookmark from an earlier run's page folder to the present one,
 * asking a callback whether the old folder still exists. The callbacks here answer from a fixed
 * set or a fixed value, so no test touches the disk.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "viewer/StartAddress.h"

namespace ebook {
namespace {

// The home page and the argument are names inside the book and get the location's prefix, while a
// stored bookmark is a full address and is used unchanged. The word deltemp counts as no argument
// at all, so the bookmark applies again, but only in exactly this spelling.
TEST(StartAddress, RulesReplaceEachOtherInOrder) {
  const struct {
    const char* what;
    bool bookmarkSetting;
    const char* stored;
    const char* argument;
    const char* expected;
  } cases[] = {
      {"home page", false, "", "", "P/index.html"},
      {"bookmark setting off ignores the stored bookmark", false, "X/last.html", "",
       "P/index.html"},
      {"empty stored bookmark", true, "", "", "P/index.html"},
      {"stored bookmark taken whole", true, "X/last.html", "", "X/last.html"},
      {"argument beats the bookmark", true, "X/last.html", "chapter2.html", "P/chapter2.html"},
      {"argument without bookmark", false, "", "chapter2.html", "P/chapter2.html"},
      {"restart word is no page", true, "X/last.html", "deltemp", "X/last.html"},
      {"restart word compared exactly", false, "", "DELTEMP", "P/DELTEMP"},
      {"restart word with more text is a page", false, "", "deltemp ", "P/deltemp "},
  };
  for (const auto& c : cases) {
    StartAddressInput in;
    in.location = BookLocation::Protocol("P/");
    in.home = "index.html";
    in.bookmarkSetting = c.bookmarkSetting;
    in.storedBookmark = c.stored;
    in.argument = c.argument;
    const StartPage page = ChooseStartPage(in);
    EXPECT_EQ(page.address, c.expected) << c.what;
    EXPECT_FALSE(page.firstContentsNode) << c.what;
  }
}

TEST(StartAddress, ContentsOrderOpensTheFirstNode) {
  StartAddressInput in;
  in.location = BookLocation::Protocol("P/");
  in.bookmarkSetting = true;
  in.storedBookmark = "X/last.html";
  in.argument = "chapter2.html";
  // Contents order wins even though a bookmark and an argument are both set.
  in.contentsOrder = true;
  EXPECT_TRUE(ChooseStartPage(in).firstContentsNode);
  // Without contents there is no first node: the address opens.
  in.hasContents = false;
  const StartPage page = ChooseStartPage(in);
  EXPECT_FALSE(page.firstContentsNode);
  // With the contents gone the usual order applies again, and the argument beats the bookmark.
  EXPECT_EQ(page.address, "P/chapter2.html");
}

// The address is cut where a "#do#" in any letter case begins, and an anchor before it stays, so
// "#top#do#exit#" leaves "#top". "#DOX#" is kept because the second "#" does not follow directly.
TEST(StartAddress, BookmarkNeverHoldsACommand) {
  const struct {
    const char* address;
    const char* bookmark;
  } cases[] = {
      {"ebook://pages/A.HTM", "ebook://pages/A.HTM"},
      {"ebook://pages/A.HTM#sec", "ebook://pages/A.HTM#sec"},
      {"ebook://pages/A.HTM#DO#SHOW#x", "ebook://pages/A.HTM"},
      {"ebook://pages/A.HTM#top#do#exit#", "ebook://pages/A.HTM#top"},
      {"ebook://pages/A.HTM#DOX#", "ebook://pages/A.HTM#DOX#"},
      {"#Do#EXIT#", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BookmarkAddressOf(c.address), c.bookmark) << c.address;
}

TEST(StartAddress, StaleFolderBookmarkIsTakenRelativeToThisRunsFolder) {
  const std::string prefix = "/tmp/TMP9-9/";
  // Holds folder paths without a closing slash, the form in which the callback is asked.
  const std::set<std::string> existing{"/tmp/TMP5-5"};
  // The first folder named TMP, digits, a dash and digits is replaced together with all that
  // stands before it, and a second such folder further down stays. Percent codes are decoded only
  // in the path of a file address: "%C9" becomes one byte, but "%41" behind the "?" and "%20"
  // behind the "#" stay as written. An unfinished code such as "%2" is kept, and a "%00" leaves
  // the whole bookmark alone.
  const struct {
    const char* bookmark;
    const char* expected;
  } cases[] = {
      {"/tmp/TMP1-2/PAGE.HTML", "/tmp/TMP9-9/PAGE.HTML"},
      {"/tmp/TMP29999-19999/SUB/P.HTML#X", "/tmp/TMP9-9/SUB/P.HTML#X"},
      {"file:///tmp/TMP1-2/SUB/MY%20PAGE.HTML", "/tmp/TMP9-9/SUB/MY PAGE.HTML"},
      {"FILE://localhost/tmp/TMP1-2/A.HTML", "/tmp/TMP9-9/A.HTML"},
      {"file:///tmp/TMP1-2/%C9T%C9.HTML?q=%41#a%20b", "/tmp/TMP9-9/\xC9T\xC9.HTML?q=%41#a%20b"},
      {"file:///tmp/TMP1-2/A%2", "/tmp/TMP9-9/A%2"},
      {"/tmp/TMP1-2/TMP3-4/A.HTML", "/tmp/TMP9-9/TMP3-4/A.HTML"},
      {"/tmp/TMP1-2/", "/tmp/TMP9-9/"},
      // Left alone: the old folder still exists, it is this run's, or it is no page folder.
      {"/tmp/TMP5-5/A.HTML", "/tmp/TMP5-5/A.HTML"},
      {"/tmp/TMP9-9/A.HTML", "/tmp/TMP9-9/A.HTML"},
      {"ebook://book/TMP1-2/A.HTML", "ebook://book/TMP1-2/A.HTML"},
      {"TMP1-2/A.HTML", "TMP1-2/A.HTML"},
      {"/tmp/TMP1-2", "/tmp/TMP1-2"},
      {"/tmp/xTMP1-2/A", "/tmp/xTMP1-2/A"},
      {"/tmp/TMP-2/A", "/tmp/TMP-2/A"},
      {"/tmp/TMP1-/A", "/tmp/TMP1-/A"},
      {"/tmp/TMP1_2/A", "/tmp/TMP1_2/A"},
      {"file:///tmp/TMP1-2/%00A", "file:///tmp/TMP1-2/%00A"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const auto exists = [&](const std::string& folder) { return existing.count(folder) > 0; };
    EXPECT_EQ(MendStoredBookmark(c.bookmark, BookLocation::Folder(prefix), exists), c.expected)
        << c.bookmark;
  }
}

TEST(StartAddress, StaleWindowsFolderBookmarkIsTakenRelativeToThisRunsFolder) {
  // The page folder's prefix on Windows ends in "\"; the control reports its
  // files as file:///C:/... addresses, Wine's as file://C:\...
  const std::string prefix = "C:\\Users\\Me\\Temp\\TMP9-9\\";
  const std::set<std::string> existing{"C:\\Users\\Me\\Temp\\TMP5-5"};
  // Only the part up to the old folder is exchanged, so the rest keeps its own slashes, as in
  // "SUB/A.HTM#part" behind a prefix of backslashes. The drive needs a letter and a slash after
  // the colon, which is why "1:\" and "C:TMP1-2" do not match.
  const struct {
    const char* bookmark;
    const char* expected;
  } cases[] = {
      {"file:///C:/Users/Me/Temp/TMP1-2/TWO.HTM", "C:\\Users\\Me\\Temp\\TMP9-9\\TWO.HTM"},
      {"file://C:\\users\\me\\Temp\\TMP1-2\\TWO.HTM", "C:\\Users\\Me\\Temp\\TMP9-9\\TWO.HTM"},
      {"file:///C:/Users/My%20Name/Temp/TMP1-2/SUB/A.HTM#part",
       "C:\\Users\\Me\\Temp\\TMP9-9\\SUB/A.HTM#part"},
      {"C:\\Users\\Me\\Temp\\TMP1-2\\SUB\\A.HTM", "C:\\Users\\Me\\Temp\\TMP9-9\\SUB\\A.HTM"},
      {"d:/temp/TMP1-2/A.HTM", "C:\\Users\\Me\\Temp\\TMP9-9\\A.HTM"},
      // Left alone: the old folder still exists, it is this run's, or no drive path.
      {"C:\\Users\\Me\\Temp\\TMP5-5\\A.HTM", "C:\\Users\\Me\\Temp\\TMP5-5\\A.HTM"},
      {"C:\\Users\\Me\\Temp\\TMP9-9\\A.HTM", "C:\\Users\\Me\\Temp\\TMP9-9\\A.HTM"},
      {"http://pages/TMP1-2/A.HTM", "http://pages/TMP1-2/A.HTM"},
      {"C:TMP1-2\\A.HTM", "C:TMP1-2\\A.HTM"},
      {"1:\\TMP1-2\\A.HTM", "1:\\TMP1-2\\A.HTM"},
      {"file:///C:/Temp/TMP1-2", "file:///C:/Temp/TMP1-2"},
  };
  for (const auto& c : cases) {
    const auto exists = [&](const std::string& folder) { return existing.count(folder) > 0; };
    EXPECT_EQ(MendStoredBookmark(c.bookmark, BookLocation::Folder(prefix), exists), c.expected)
        << c.bookmark;
  }
}

TEST(StartAddress, MendAsksAboutTheOldFolder) {
  std::vector<std::string> asked;
  const auto exists = [&](const std::string& folder) {
    // Recording each question shows that the callback is asked exactly once, about the old folder
    // in its decoded form, with "%20" as a space and without the slash at the end.
    asked.push_back(folder);
    return false;
  };
  // The old folder lies under another parent than the present one, so a question about the wrong
  // folder would show.
  MendStoredBookmark("file:///var/my%20tmp/TMP1-2/A.HTML", BookLocation::Folder("/tmp/TMP9-9/"),
                     exists);
  EXPECT_EQ(asked, std::vector<std::string>{"/var/my tmp/TMP1-2"});
}

}  // namespace
}  // namespace ebook
