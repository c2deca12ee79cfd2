// The splash window, closing the book and the bookmark file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>

#include <filesystem>
#include <fstream>

#include "../support/TestBook.h"
#include "Viewer.h"
#include "navigation/FileBookmarkStore.h"
#include "viewer/ui/SplashScreen.h"

namespace ebook::gui {
namespace {

namespace fs = std::filesystem;

const char kIndex[] = "<html><head><title>Index</title></head><body>index</body></html>";
const char kChapter[] = "<html><head><title>Chapter</title></head><body>chapter</body></html>";

// Passes the entries on as given, without the settings MakeBook is handed elsewhere, so each
// splash test spells out just the time and picture entries it is about.
BookImage SplashBook(std::vector<std::pair<std::string, std::string>> entries) {
  return BookImage(test::MakeImage(entries));
}

// The text is read as a whole number of seconds and multiplied by 1000. A leading $ marks
// hexadecimal: $10 is 16, hence 16000. Zero and negative times become 1 ms, so the timer still
// ticks. 99999999 seconds would be 99999999000 ms, more than a 32-bit int holds, and is cut to
// 2147483647. Trailing text as in 3s throws instead of being dropped.
TEST(Splash, IntervalFromTheBooksSeconds) {
  EXPECT_EQ(SplashIntervalMs("3"), 3000);
  EXPECT_EQ(SplashIntervalMs("0"), 1);
  EXPECT_EQ(SplashIntervalMs("-2"), 1);
  EXPECT_EQ(SplashIntervalMs("$10"), 16000);
  EXPECT_EQ(SplashIntervalMs("99999999"), 2147483647);
  EXPECT_THROW(SplashIntervalMs("3s"), std::exception);
}

// The splash is made with new and never deleted here, because it destroys itself when its timer
// ticks. A time of 0 gives a 1 ms interval, so the size, style and position checks have to come
// before RunUntil lets events run.
TEST(Splash, PictureSizedCentredOnTopAndGoneAtTheFirstTick) {
  auto* splash = new SplashScreen(
      SplashBook({{"XSEI.ORVC", "0"}, {"XSE0.ORVC", MakeBmp(400, 300, 10, 20, 30)}}));
  splash->ShowCentred();
  EXPECT_EQ(splash->GetSize(), wxSize(400, 300));
  EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
  EXPECT_TRUE(splash->IsShown());
  const wxRect screen = wxGetClientDisplayRect();
  // On a screen 1280 wide the left edge is expected at (1280 - 400) / 2 = 440, give or take 2
  // pixels.
  EXPECT_NEAR(splash->GetPosition().x, (screen.width - 400) / 2, 2);
  EXPECT_EQ(splash->timer().GetInterval(), 1);
  EXPECT_TRUE(RunUntil([] { return SplashScreen::Current() == nullptr; }));
}

TEST(Splash, LongTimeKeepsTheWindow) {
  auto* splash = new SplashScreen(
      SplashBook({{"XSEI.ORVC", "3"}, {"XSE0.ORVC", MakeBmp(40, 30, 10, 20, 30)}}));
  splash->ShowCentred();
  EXPECT_EQ(splash->timer().GetInterval(), 3000);
  EXPECT_TRUE(splash->timer().IsRunning());
  // Ends the splash without waiting out the three seconds. wx deletes a top-level window later,
  // from the event loop, so the test waits until Current() is null and leaves no splash to the
  // next one.
  splash->Destroy();
  EXPECT_TRUE(RunUntil([] { return SplashScreen::Current() == nullptr; }));
}

TEST(Splash, BadEntriesAreReportedAndTheTimerDecidesWhatStays) {
  {
    // A picture that is no bitmap: reported after the timer started.
    auto* splash = new SplashScreen(SplashBook({{"XSEI.ORVC", "0"}, {"XSE0.ORVC", "JPEG"}}));
    EXPECT_EQ(RecordedBoxes().errors, std::vector<std::string>{"Bitmap image is not valid"});
    EXPECT_FALSE(splash->picture().IsOk());
    EXPECT_TRUE(splash->timer().IsRunning());
    splash->ShowCentred();
    EXPECT_FALSE(splash->IsShown());  // no size, nothing to show
    EXPECT_TRUE(RunUntil([] { return SplashScreen::Current() == nullptr; }));
  }
  // The errors are compared as a whole list, so the bitmap error must be gone before the second
  // splash reports its own.
  RecordedBoxes() = {};
  {
    // A time that is no number: reported before the timer started.
    auto* splash = new SplashScreen(SplashBook({{"XSEI.ORVC", "soon"}}));
    EXPECT_EQ(RecordedBoxes().errors,
              std::vector<std::string>{"'soon' is not a valid integer value"});
    EXPECT_FALSE(splash->timer().IsRunning());
    // With the timer never started, no tick will remove this window; the test has to.
    splash->Destroy();
  }
}

// A splash whose header promises more pixels than the book's pictures may
// hold together is skipped without a box of its own (the main window names
// it with the others); the timer still runs.
TEST(Splash, PictureBeyondTheTotalIsSkipped) {
  RecordedBoxes() = {};
  std::string huge = MakeBmp(1, 1, 0, 0, 0);
  // Offsets 18 and 22 of a BMP file hold width and height, four bytes each, lowest byte first. The
  // bytes 00 40 00 00 read as 16384, so the header promises 16384 x 16384 = 268435456 pixels while
  // the data still holds one. The explicit length 4 is needed because the text starts with a zero
  // byte.
  for (const std::size_t at : {18u, 22u}) huge.replace(at, 4, std::string("\0\x40\0\0", 4));
  auto* splash = new SplashScreen(SplashBook({{"XSEI.ORVC", "0"}, {"XSE0.ORVC", huge}}));
  EXPECT_TRUE(RecordedBoxes().errors.empty());
  EXPECT_FALSE(splash->picture().IsOk());
  EXPECT_TRUE(splash->timer().IsRunning());
  splash->ShowCentred();
  EXPECT_FALSE(splash->IsShown());
  EXPECT_TRUE(RunUntil([] { return SplashScreen::Current() == nullptr; }));
}

// `more` lands after the [cInfo] keys, so it must open a section of its own or its keys join that
// one. Title and enumber together name the bookmark's group, Alpha42.
std::string ClosingSettings(const SwitchSet& switches, const std::string& more = "") {
  return SettingsText(Switches(switches), "INDEX.HTM",
                      "[cEve]\r\nbookmark=1\r\nclose=Good bye\r\n[cInfo]\r\ntitle=Alpha\r\n"
                      "enumber=42\r\n" +
                          more);
}

TEST(Closing, SavesTheBookmarkShowsTheMessageAndRemovesThePageFolder) {
  const fs::path file = fs::temp_directory_path() / "closing" / "bookmarks.ini";
  // Clears what an earlier run left, so the bookmark read at the end can only come from this
  // close.
  fs::remove_all(file.parent_path());
  FileBookmarkStore store(file);
  std::string folder;
  {
    Viewer v(
        MakeBook(ClosingSettings({{DataSwitch::FolderMode, '1'}, {DataSwitch::AutoAdvance, '1'}},
                                 "[cNav]\r\ninterval=100\r\n"),
                 {{"INDEX.HTM", kIndex}, {"CHAPTER.HTM", kChapter}}),
        "", &store);
    // Copied while the viewer lives, since the checks after the block still need the path.
    folder = v.w().location().prefix();
    ASSERT_TRUE(fs::is_directory(folder));
    // Counted before navigating, so that the wait is for one document more than those already
    // loaded.
    const int before = v.loads();
    v.pane().Navigate(folder + "CHAPTER.HTM");
    ASSERT_TRUE(v.WaitDocuments(before + 1));
    ASSERT_TRUE(v.CloseAndWait());
  }
  EXPECT_FALSE(fs::exists(folder));
  ASSERT_EQ(RecordedBoxes().messages.size(), 1u);
  EXPECT_EQ(RecordedBoxes().messages[0].first, "Good bye");
  // The bookmark keeps the full file address, although its folder is gone by now.
  EXPECT_EQ(store.Read("Alpha", "42"), "file://" + folder + "CHAPTER.HTM");
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // wx's INI form escapes the blank in the group name.
  EXPECT_NE(text.find("[Software/ORVELA\\ eBook/Alpha42]"), std::string::npos) << text;
  EXPECT_NE(text.find("bookmark="), std::string::npos) << text;
}

TEST(Closing, NextStartOpensTheSavedPageAndAFailedSaveStillCloses) {
  const fs::path dir = fs::temp_directory_path() / "closing2";
  fs::remove_all(dir);
  FileBookmarkStore store(dir / "bookmarks.ini");
  // Builds a fresh image of the same book for each viewer; equal title and enumber make them share
  // one bookmark.
  const auto book = [] {
    return MakeBook(ClosingSettings({}), {{"INDEX.HTM", kIndex}, {"CHAPTER.HTM", kChapter}});
  };
  {
    Viewer v(book(), "CHAPTER.HTM", &store);
    ASSERT_TRUE(v.WaitAddress("ebook://pages/CHAPTER.HTM"));
    ASSERT_TRUE(v.CloseAndWait());
  }
  {
    // No start page is passed and the settings name INDEX.HTM, so CHAPTER.HTM can only come from
    // the store.
    Viewer v(book(), "", &store);
    EXPECT_TRUE(v.WaitAddress("ebook://pages/CHAPTER.HTM"));
    ASSERT_TRUE(v.CloseAndWait());
  }
  // A store that cannot be written (its folder is a file): reported, and the
  // window closes anyway.
  std::ofstream(dir / "plain") << "x";
  // No folder can be made beneath a regular file, whatever rights the test runs with, so the save
  // is sure to fail.
  FileBookmarkStore broken(dir / "plain" / "bookmarks.ini");
  RecordedBoxes() = {};
  {
    Viewer v(book(), "", &broken);
    ASSERT_TRUE(v.WaitDocuments(1));
    EXPECT_TRUE(v.CloseAndWait());
  }
  EXPECT_EQ(RecordedBoxes().errors, std::vector<std::string>{"The bookmark could not be saved"});
}

}  // namespace
}  // namespace ebook::gui
