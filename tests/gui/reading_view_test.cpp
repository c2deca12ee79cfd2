// The reader's view of a book kept beside its bookmark: the zoom, the
// window's place and size and the side panel's width come back at the next
// opening, within what the book's frame and the screens allow.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>
#include <wx/splitter.h>

#include <filesystem>

#include "Viewer.h"
#include "navigation/FileBookmarkStore.h"
#include "viewer/ReadingView.h"

namespace ebook::gui {
namespace {

namespace fs = std::filesystem;

const char kIndex[] = "<html><head><title>Index</title></head><body>index</body></html>";

using Switch = DataSwitch;

// A sizeable frame, centred, with the contents button; a book that keeps
// its view and window unless `eve` says otherwise.
BookImage Book(const test::SwitchSet& switches = {{Switch::ContentsButton, '1'},
                                                  {Switch::Frame, '2'},
                                                  {Switch::StartState, '0'}},
               const std::string& eve = "bookmark=1\r\nkeepwindow=1\r\n") {
  return MakeBook(SettingsText(Switches(switches), "INDEX.HTM",
                               "[cInfo]\r\ntitle=View\r\nenumber=3\r\n"
                               "[cEve]\r\nwidth=640\r\nheight=480\r\n" +
                                   eve),
                  {{"INDEX.HTM", kIndex}});
}

// The window settings `book` keeps a window under.
std::string WindowSettingsOf(const BookImage& book) {
  return WindowSettingsText(ReadBookSettings(book));
}

TEST(ReadingView, ZoomStepsStopAtTheBoundsAndComeBackAtTheNextOpening) {
  const fs::path dir = fs::temp_directory_path() / "reading-view-zoom";
  // Leftovers of an earlier run would give the first viewer a stored zoom, and its expected
  // starting value of 100 would fail.
  fs::remove_all(dir);
  FileBookmarkStore store(dir / "bookmarks.ini");
  {
    Viewer v(Book(), "", &store);
    ASSERT_TRUE(v.WaitDocuments(1));
    EXPECT_EQ(v.w().zoom(), 100);
    // Twenty steps are more than the way to the bound takes, so the loop also shows that further
    // steps at 50 stay there; the next loop does the same at 300.
    for (int i = 0; i < 20; ++i) v.w().SetZoom(ZoomOut(v.w().zoom()));
    EXPECT_EQ(v.w().zoom(), 50);
    // WebKit takes the zoom as a factor, so 50 percent reads as 0.5.
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(v.view()), 0.5);
    for (int i = 0; i < 20; ++i) v.w().SetZoom(ZoomIn(v.w().zoom()));
    EXPECT_EQ(v.w().zoom(), 300);
    // 150 is neither the default nor a bound, so finding it again can only come from the stored
    // value.
    v.w().SetZoom(150);
    // Pictures grow with the text.
    EXPECT_FALSE(webkit_settings_get_zoom_text_only(webkit_web_view_get_settings(v.view())));
    // The window has to be fully closed before the store is read below.
    ASSERT_TRUE(v.CloseAndWait());
  }
  EXPECT_EQ(store.ReadValue("View", "3", "zoom"), "150");
  {
    Viewer v(Book(), "", &store);
    ASSERT_TRUE(v.WaitDocuments(1));
    EXPECT_EQ(v.w().zoom(), 150);
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(v.view()), 1.5);
    // Pages loaded later keep it.
    v.pane().Reload();
    ASSERT_TRUE(v.WaitDocuments(2));
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(v.view()), 1.5);
  }
  // A value edited by hand into nonsense: 100 %.
  for (const char* odd : {"abc", "133", "1e9", ""}) {
    // A fresh store for each value keeps one case from leaking into the next. "133" lies between
    // the bounds of 50 and 300 and still gives 100, so a range check alone would not pass.
    MemoryBookmarkStore memory;
    memory.WriteValues("View", "3", {{"zoom", odd}});
    Viewer v(Book(), "", &memory);
    EXPECT_EQ(v.w().zoom(), 100) << odd;
  }
}

TEST(ReadingView, WindowAndSidePanelComeBackWhereTheReaderLeftThem) {
  MemoryBookmarkStore store;
  {
    Viewer v(Book(), "", &store);
    ASSERT_TRUE(v.WaitDocuments(1));
    v.w().SetSize(30, 40, 700, 520);
    v.w().RunCommand(ToolbarCommand::Contents);
    v.w().sidePanel().SetWidth(300);
    ASSERT_TRUE(RunUntil([&] { return v.w().GetRect() == wxRect(30, 40, 700, 520); }))
        << v.w().GetRect().x << "," << v.w().GetRect().y;
    ASSERT_TRUE(v.CloseAndWait());
  }
  EXPECT_EQ(store.ReadValue("View", "3", "window"), "30,40,700,520");
  EXPECT_EQ(store.ReadValue("View", "3", "windowsettings"), "640,480,3,1");
  EXPECT_EQ(store.ReadValue("View", "3", "sidepanel"), "300");
  Viewer v(Book(), "", &store);
  ASSERT_TRUE(v.WaitDocuments(1));
  EXPECT_TRUE(RunUntil([&] { return v.w().GetRect() == wxRect(30, 40, 700, 520); }))
      << v.w().GetRect().x << "," << v.w().GetRect().y << " " << v.w().GetRect().width << "x"
      << v.w().GetRect().height;
  v.w().RunCommand(ToolbarCommand::Contents);
  EXPECT_EQ(v.w().splitter().GetSashPosition(), 300);
}

// The book's own rect for frame `frame`: where it opens with nothing stored.
wxRect BooksOwnRect(char frame) {
  MemoryBookmarkStore empty;
  Viewer v(Book({{Switch::ContentsButton, '1'}, {Switch::Frame, frame}, {Switch::StartState, '0'}}),
           "", &empty);
  // The condition is never true, so this just handles events for 300 ms and lets the window settle
  // before its rect is read.
  RunUntil([] { return false; }, 300);
  return v.w().GetRect();
}

TEST(ReadingView, TheBooksFrameAndTheScreensHaveTheLastWord) {
  const wxRect sizeable = BooksOwnRect('2');
  const wxRect fixed = BooksOwnRect('1');
  const wxRect borderless = BooksOwnRect('0');
  const struct {
    const char* what;
    char frame;  // Switch::Frame
    const char* stored;
    wxRect expected;
  } cases[] = {
      {"sizeable: place and size", '2', "20,30,600,400", wxRect(20, 30, 600, 400)},
      {"fixed frame: the place only", '1', "20,30,600,400",
       wxRect(wxPoint(20, 30), fixed.GetSize())},
      {"borderless: the book's", '0', "20,30,600,400", borderless},
      {"off every screen", '2', "-5000,-5000,600,400", sizeable},
      {"damaged", '2', "20,30", sizeable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryBookmarkStore store;
    BookImage book =
        Book({{Switch::ContentsButton, '1'}, {Switch::Frame, c.frame}, {Switch::StartState, '0'}});
    store.WriteValues(
        "View", "3",
        {{"window", c.stored}, {"windowsettings", WindowSettingsOf(book)}, {"sidepanel", "12"}});
    Viewer v(std::move(book), "", &store);
    ASSERT_TRUE(v.WaitDocuments(1));
    EXPECT_TRUE(RunUntil([&] { return v.w().GetRect() == c.expected; }, 3000))
        << v.w().GetRect().x << "," << v.w().GetRect().y << " " << v.w().GetRect().width << "x"
        << v.w().GetRect().height;
    // A side panel narrower than the splitter allows: the designed width.
    v.w().RunCommand(ToolbarCommand::Contents);
    EXPECT_EQ(v.w().splitter().GetSashPosition(), v.w().FromDIP(240));
  }
}

// What a book keeps depends on it: nothing without the bookmark setting, no
// window without keepwindow, and a kept window only while the settings that
// place it stay as they were.
TEST(ReadingView, OnlyABookThatAsksKeepsItsViewAndWindow) {
  const BookImage keeping = Book();
  const std::string kept = WindowSettingsOf(keeping);
  const struct {
    const char* what;
    std::string eve;
    const char* windowSettings;  // stored beside the window; "" for the book's own
    int zoom;                    // the zoom it opens with
    bool ownRect;                // opens at the book's own place and size
    bool writesZoom, writesWindow;
  } cases[] = {
      {"bookmark off: nothing read or written", "keepwindow=1\r\n", "", 100, true, false, false},
      {"bookmark without keepwindow: the zoom only", "bookmark=1\r\n", "", 150, true, true, false},
      {"both: zoom and window", "bookmark=1\r\nkeepwindow=1\r\n", "", 150, false, true, true},
      {"a window kept for another size", "bookmark=1\r\nkeepwindow=1\r\n", "800,600,3,1", 150, true,
       true, true},
  };
  const wxRect own = BooksOwnRect('2');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryBookmarkStore store;
    store.WriteValues("View", "3",
                      {{"zoom", "150"},
                       {"window", "20,30,600,400"},
                       {"windowsettings", *c.windowSettings ? c.windowSettings : kept}});
    {
      Viewer v(
          Book({{Switch::ContentsButton, '1'}, {Switch::Frame, '2'}, {Switch::StartState, '0'}},
               c.eve),
          "", &store);
      ASSERT_TRUE(v.WaitDocuments(1));
      EXPECT_EQ(v.w().zoom(), c.zoom);
      const wxRect expected = c.ownRect ? own : wxRect(20, 30, 600, 400);
      EXPECT_TRUE(RunUntil([&] { return v.w().GetRect() == expected; }, 3000))
          << v.w().GetRect().x << "," << v.w().GetRect().y << " " << v.w().GetRect().width << "x"
          << v.w().GetRect().height;
      v.w().SetZoom(75);
      v.w().SetSize(40, 50, 620, 410);
      RunUntil([&] { return v.w().GetRect() == wxRect(40, 50, 620, 410); }, 3000);
      ASSERT_TRUE(v.CloseAndWait());
    }
    EXPECT_EQ(store.ReadValue("View", "3", "zoom"), c.writesZoom ? "75" : "150");
    EXPECT_EQ(store.ReadValue("View", "3", "window"),
              c.writesWindow ? "40,50,620,410" : "20,30,600,400");
  }
}

}  // namespace
}  // namespace ebook::gui
