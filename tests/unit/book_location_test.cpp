// Where the pages are: addresses made from page names and page names taken
// back from the addresses the pane reports, in both delivery modes and in the
// folder spellings of both systems.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "delivery/BookLocation.h"

namespace ebook {
namespace {

// The panes' spellings of a page-folder path, escapes left out: GTK's file
// address, and the Windows control's "file:///C:/..." with "/" separators.
std::string LinuxPaneForm(const std::string& path) { return "file://" + path; }
std::string WindowsPaneForm(const std::string& path) {
  std::string out = "file:///" + path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

const BookLocation& Protocol() {
  static const BookLocation location = BookLocation::Protocol("ebook://pages/");
  return location;
}
const BookLocation& LinuxFolder() {
  static const BookLocation location = BookLocation::Folder("/tmp/TMP12-345/", LinuxPaneForm);
  return location;
}
const BookLocation& WindowsFolder() {
  static const BookLocation location =
      BookLocation::Folder("C:\\Users\\Me\\Temp\\TMP9-9\\", WindowsPaneForm);
  return location;
}

TEST(BookLocation, AddressesOfPagesInEitherSpelling) {
  EXPECT_EQ(Protocol().AddressOf("SUB/A.HTM#x"), "ebook://pages/SUB/A.HTM#x");
  EXPECT_EQ(Protocol().panePrefix(), "ebook://pages/");
  EXPECT_FALSE(Protocol().IsFolder());
  EXPECT_EQ(LinuxFolder().AddressOf("A.HTM"), "/tmp/TMP12-345/A.HTM");
  EXPECT_EQ(LinuxFolder().PaneAddressOf(LinuxFolder().AddressOf("A.HTM")),
            "file:///tmp/TMP12-345/A.HTM");
  EXPECT_EQ(WindowsFolder().panePrefix(), "file:///C:/Users/Me/Temp/TMP9-9/");
  EXPECT_TRUE(WindowsFolder().IsFolder());
  // Before set-up nothing is the book's.
  const BookLocation none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.PageOf("ebook://pages/A.HTM"), std::nullopt);
  EXPECT_FALSE(none.Holds(""));
}

// A page name that climbs out of the page folder names a page inside it, as
// a book address would; in protocol mode the engine reads the address so.
TEST(BookLocation, FolderAddressesStayInTheFolder) {
  const struct {
    const BookLocation& location;
    const char* page;
    const char* address;
  } cases[] = {
      {LinuxFolder(), "../../etc/passwd", "/tmp/TMP12-345/etc/passwd"},
      {LinuxFolder(), "/etc/passwd", "/tmp/TMP12-345/etc/passwd"},
      {LinuxFolder(), "SUB/../../../x.htm#a/../b", "/tmp/TMP12-345/x.htm#a/../b"},
      {LinuxFolder(), "SUB/./A.HTM?q=../..", "/tmp/TMP12-345/SUB/A.HTM?q=../.."},
      {LinuxFolder(), "..", "/tmp/TMP12-345/"},
      {LinuxFolder(), "..x/y..", "/tmp/TMP12-345/..x/y.."},
      {LinuxFolder(), "A\\..\\..\\B", "/tmp/TMP12-345/A\\..\\..\\B"},  // one file name here
      {WindowsFolder(), "..\\..\\Windows\\win.ini", "C:\\Users\\Me\\Temp\\TMP9-9\\Windows/win.ini"},
      {Protocol(), "../../etc/passwd", "ebook://pages/../../etc/passwd"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.location.AddressOf(c.page), c.address) << c.page;
}

TEST(BookLocation, PageOfAPaneAddress) {
  struct Case {
    const BookLocation& location;
    const char* address;
    std::optional<std::string> page;
  };
  const std::vector<Case> cases = {
      {Protocol(), "ebook://pages/SUB/A%20B.HTM?q#x", "SUB/A%20B.HTM?q#x"},
      {Protocol(), "ebook://pages/", ""},
      {Protocol(), "https://example.com/A.HTM", std::nullopt},
      {Protocol(), "ebook://page", std::nullopt},
      {LinuxFolder(), "file:///tmp/TMP12-345/SUB/P.HTM#x", "SUB/P.HTM#x"},
      {LinuxFolder(), "/tmp/TMP12-345/P.HTM", "P.HTM"},
      // The folder's name in another spelling of the path still finds it.
      {LinuxFolder(), "file:///private/tmp/tmp12-345/P.HTM", "P.HTM"},
      {LinuxFolder(), "file:///tmp/TMP12-3456/P.HTM", std::nullopt},
      {LinuxFolder(), "file:///tmp/XTMP12-345/P.HTM", std::nullopt},
      {LinuxFolder(), "file:///tmp/TMP12-345", std::nullopt},
      {LinuxFolder(), "ebook://pages/P.HTM", std::nullopt},
      {WindowsFolder(), "file:///C:/Users/Me/Temp/TMP9-9/SUB/A.HTM", "SUB/A.HTM"},
      {WindowsFolder(), "file://C:\\users\\me\\Temp\\TMP9-9\\SUB\\A.HTM", "SUB\\A.HTM"},
      {WindowsFolder(), "C:\\Users\\Me\\Temp\\TMP9-9\\A.HTM#top", "A.HTM#top"},
      {WindowsFolder(), "file:///C:/Users/My%20Name/Temp/TMP9-9/A.HTM", "A.HTM"},
      {WindowsFolder(), "http://pages/A.HTM", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(c.location.PageOf(c.address), c.page);
  }
}

// Only addresses under the pane's prefix may run commands: finding the
// folder's name elsewhere is no proof that a page is the book's.
TEST(BookLocation, HoldsOnlyAddressesUnderThePanePrefix) {
  const BookLocation spaced = BookLocation::Folder("/tmp/my books/TMP1-2/", LinuxPaneForm);
  struct Case {
    const BookLocation& location;
    const char* address;
    bool holds;
  };
  const std::vector<Case> cases = {
      {Protocol(), "ebook://pages/A.HTM#DO#EXIT#", true},
      {Protocol(), "ebook://pagesX/A.HTM", false},
      {Protocol(), "", false},
      {spaced, "file:///tmp/my%20books/TMP1-2/A.HTM", true},
      {spaced, "file:///tmp/other/TMP1-2/A.HTM", false},
      {WindowsFolder(), "file:///C:/Users/Me/Temp/TMP9-9/A.HTM", true},
      {WindowsFolder(), "file:///C:/Users/Me/Temp/TMP9-99/A.HTM", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(c.location.Holds(c.address), c.holds);
  }
}

TEST(BookLocation, PageTextsLoseTheFolderOnlyInFolderMode) {
  struct Case {
    const BookLocation& location;
    const char* text;
    const char* page;
  };
  const std::vector<Case> cases = {
      {LinuxFolder(), "TMP/TMP12-345/SUB/P.HTM", "SUB/P.HTM"},
      {LinuxFolder(), "TMP12-345/P.HTM", "P.HTM"},
      {LinuxFolder(), "SUB/P.HTM", "SUB/P.HTM"},
      {LinuxFolder(), "X/TMP12-3456/P.HTM", "X/TMP12-3456/P.HTM"},
      {WindowsFolder(), "USERS/ME/TEMP/TMP9-9/A.HTM", "A.HTM"},
      {Protocol(), "TMP/TMP12-345/P.HTM", "TMP/TMP12-345/P.HTM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.location.WithoutPageFolder(c.text), c.page);
  }
}

// A bookmark kept by a run in the other delivery mode opens the same page.
TEST(BookLocation, StoredBookAddressesOpenInTheFolder) {
  const std::string book(kBookPrefix);
  const BookLocation protocol = BookLocation::Protocol();
  struct Case {
    const BookLocation& location;
    std::string stored;
    std::string opened;
  };
  const std::vector<Case> cases = {
      {LinuxFolder(), book + "SUB/MY%20PAGE.HTM#a%20b", "/tmp/TMP12-345/SUB/MY PAGE.HTM#a%20b"},
      {LinuxFolder(), book + "SUB%5CA.HTM?x=%41", "/tmp/TMP12-345/SUB/A.HTM?x=%41"},
      {WindowsFolder(), book + "A.HTM", "C:\\Users\\Me\\Temp\\TMP9-9\\A.HTM"},
      {LinuxFolder(), book + "A%00.HTM", book + "A%00.HTM"},
      // Already this mode's, or not a book address: as they are.
      {LinuxFolder(), "/tmp/TMP12-345/A.HTM", "/tmp/TMP12-345/A.HTM"},
      {LinuxFolder(), "https://example.com/A.HTM", "https://example.com/A.HTM"},
      {protocol, book + "A.HTM", book + "A.HTM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(c.location.StoredAddressHere(c.stored), c.opened);
  }
}

TEST(BookLocation, PageFolderNames) {
  struct Case {
    const char* name;
    bool folder;
  };
  const std::vector<Case> cases = {
      {"TMP0-0", true},
      {"TMP29999-19999", true},
      {"TMP123456-1", false},
      {"TMP-1", false},
      {"TMP1-", false},
      {"tmp1-2", false},
      {"TMP1_2", false},
      {"TMP1-2x", false},
      {"XTMP1-2", false},
      {"TMP1-2-3", false},
      {"", false},
      {"TMP", false},
  };
  for (const auto& c : cases) EXPECT_EQ(BookLocation::IsPageFolderName(c.name), c.folder) << c.name;

  EXPECT_EQ(BookLocation::PageFolderEnd("/tmp/TMP1-2/TMP3-4/A"), 11u);
  EXPECT_EQ(BookLocation::PageFolderEnd("C:\\Temp\\TMP1-2\\A"), 14u);
  EXPECT_EQ(BookLocation::PageFolderEnd("/tmp/TMP1-2"), std::string::npos);
  EXPECT_EQ(BookLocation::PageFolderEnd("TMP1-2/A"), std::string::npos);
}

}  // namespace
}  // namespace ebook
