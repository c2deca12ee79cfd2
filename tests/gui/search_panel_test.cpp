// The all-pages search in a real window: the search panel in a frame over a
// book built in memory, and the reader's clicks and keys sent as the toolkit
// sends them.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../support/TestBook.h"
#include "Viewer.h"
#include "common/ui/FlatButton.h"
#include "container/BookImage.h"
#include "search/ui/SearchHighlight.h"
#include "search/ui/SearchPanel.h"
#include "viewer/ui/SidePanel.h"
#include "viewer/ui/Toolbar.h"

namespace ebook {
namespace {

using gui::RunUntil;

constexpr char kPrefix[] = "book://volume/";

struct Opened {
  std::string address;
  std::string query;
  bool operator==(const Opened&) const = default;
};

// A frame holding the search panel, wired to record what it opens and
// reports. A test may hold the search thread with `progress`.
class AllPagesSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "search", wxDefaultPosition, wxSize(300, 500));
    frame_->Show();
    RunUntil([this] { return frame_->IsShownOnScreen(); }, 5000);
  }

  void TearDown() override {
    frame_->Destroy();
    RunUntil([] { return false; }, 20);
  }

  void MakeRunner(const BookImage& book, SearchJob::Progress progress = {}) {
    if (panel_) panel_->Destroy();
    SearchPanel::Hooks hooks;
    hooks.pageAddress = [](std::string_view page) {
      return std::string(kPrefix) + std::string(page);
    };
    hooks.openResult = [this](const std::string& address, const std::string& query) {
      opened_.push_back({address, query});
    };
    hooks.reportError = [this](const std::string& message) { errors_.push_back(message); };
    hooks.searchProgress = std::move(progress);
    panel_ = new SearchPanel(frame_, book, std::move(hooks));
    panel_->SetSize(frame_->GetClientSize());
    panel_->Show();
    edit_ = &panel_->queryField();
    button_ = &panel_->searchButton();
    tree_ = &panel_->resultsTree();
    status_ = &panel_->statusText();
    RunUntil([] { return false; }, 20);
  }

  // The reader types `text` and clicks the button.
  void Search(const wxString& text) {
    edit_->ChangeValue(text);
    wxCommandEvent click(wxEVT_BUTTON, button_->GetId());
    click.SetEventObject(button_);
    button_->ProcessWindowEvent(click);
  }

  // A key typed in the search field; true when the field may still act on it.
  bool TypeInField(int keyCode) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = keyCode;
    key.SetEventObject(edit_);
    edit_->ProcessWindowEvent(key);
    return key.GetSkipped();
  }

  bool WaitForSearches(int count) {
    return RunUntil([this, count] { return panel_->searchesFinished() >= count; }, 30000);
  }

  std::vector<wxTreeItemId> Nodes() const {
    std::vector<wxTreeItemId> nodes;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree_->GetFirstChild(tree_->GetRootItem(), cookie); item.IsOk();
         item = tree_->GetNextChild(tree_->GetRootItem(), cookie))
      nodes.push_back(item);
    return nodes;
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const wxTreeItemId& item : Nodes())
      captions.push_back(tree_->GetItemText(item).utf8_string());
    return captions;
  }

  // A mouse click at `at` in the tree, as the toolkit delivers it.
  void ClickTree(const wxPoint& at) {
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
      wxMouseEvent mouse(type);
      mouse.SetPosition(at);
      mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
      mouse.SetEventObject(tree_);
      tree_->ProcessWindowEvent(mouse);
    }
    RunUntil([] { return false; }, 30);
  }

  // A point on the caption of node `index`. A node just added has its place
  // only after the tree's next layout, so this waits for it.
  wxPoint PointOnNode(std::size_t index) {
    const std::vector<wxTreeItemId> nodes = Nodes();
    EXPECT_LT(index, nodes.size());
    if (index >= nodes.size()) return {};
    wxPoint at;
    EXPECT_TRUE(RunUntil(
        [&] {
          wxRect rect;
          if (!tree_->GetBoundingRect(nodes[index], rect, true)) return false;
          at = rect.GetPosition() + wxPoint(3, rect.height / 2);
          int flags = 0;
          return tree_->HitTest(at, flags) == nodes[index];
        },
        5000));
    return at;
  }

  void ClickNode(std::size_t index) { ClickTree(PointOnNode(index)); }

  std::string Status() const { return status_->GetLabel().utf8_string(); }

  wxFrame* frame_ = nullptr;
  SearchPanel* panel_ = nullptr;
  wxTextCtrl* edit_ = nullptr;
  wxButton* button_ = nullptr;
  wxTreeCtrl* tree_ = nullptr;
  wxStaticText* status_ = nullptr;
  std::vector<Opened> opened_;
  std::vector<std::string> errors_;
};

// Pages named and titled like the entries of a real book, in container order.
BookImage SmallBook() {
  return BookImage(test::MakeImage({
      {"XSE1.ORVC", "[cSettings]\r\nneedle=1\r\n"},
      {"INTRO.HTM", "<html><head><TITLE>  Welcome \r\n</TITLE></head><body>Needle</body>"},
      {"IMG/NEEDLE.GIF", "GIF89a needle"},
      {"NOTES.TXT", "plain notes with a needle in them"},
      {"CH1/CAFE.HTML", "<title>Caf\xE9 \xE0 la needle</title><p>A needle at the CAF\xC9</p>"},
      {"CH1/OTHER.HTML", "<title>Other</title><body>nothing here</body>"},
      {"CH2/END.HTML", "<title>The End</title><p>NEEDLE at the end</p>"},
  }));
}

// Many pages, so that a search lasts long enough to act while it runs; the
// word stands in every page.
const BookImage& LargeBook() {
  static const BookImage book = [] {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string text;
    for (int i = 0; i < 400; ++i) text += "lorem ipsum dolor sit amet " + std::to_string(i) + " ";
    for (int p = 0; p < 6000; ++p)
      entries.push_back({"P" + std::to_string(p) + ".HTML",
                         "<title>Page " + std::to_string(p) + "</title>" + text + " marker"});
    return BookImage(test::MakeImage(entries));
  }();
  return book;
}

TEST_F(AllPagesSearch, ListsPagesInContainerOrderWithTitlesAndCount) {
  const BookImage book = SmallBook();
  MakeRunner(book);
  tree_->AppendItem(tree_->GetRootItem(), "an earlier result");
  status_->SetLabel("1 Pages found");

  Search("  NeEdLe\t");
  // At once, before any result: the search has taken the panel over.
  EXPECT_TRUE(panel_->searching());
  EXPECT_FALSE(button_->IsEnabled());
  EXPECT_EQ(Status(), "Searching...");
  EXPECT_EQ(tree_->GetChildrenCount(tree_->GetRootItem(), false), 0u);
  EXPECT_TRUE(panel_->GetCursor().IsOk());

  ASSERT_TRUE(WaitForSearches(1));
  EXPECT_FALSE(panel_->searching());
  EXPECT_TRUE(button_->IsEnabled());
  EXPECT_FALSE(panel_->GetCursor().IsOk());
  // Pictures and internal entries are never listed; a page without a title
  // is listed by its name; windows-1252 titles show their accents.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Welcome", "NOTES.TXT",
                                                  "Caf\xC3\xA9 \xC3\xA0 la needle", "The End"}));
  EXPECT_EQ(panel_->resultNames(),
            (std::vector<std::string>{"INTRO.HTM", "NOTES.TXT", "CH1/CAFE.HTML", "CH2/END.HTML"}));
  EXPECT_EQ(Status(), "4 Pages found");
  EXPECT_TRUE(errors_.empty());

  Search("not in any page");
  ASSERT_TRUE(WaitForSearches(2));
  EXPECT_TRUE(Captions().empty());
  EXPECT_EQ(Status(), "0 Pages found");
}

TEST_F(AllPagesSearch, BlankTextChangesNothing) {
  const BookImage book = SmallBook();
  MakeRunner(book);
  Search("needle");
  ASSERT_TRUE(WaitForSearches(1));
  const std::vector<std::string> before = Captions();

  for (const wxString& blank : {wxString(""), wxString(" \t\r\n "), wxString("\x01\x1f")}) {
    Search(blank);
    EXPECT_FALSE(TypeInField(WXK_RETURN));  // the key is still taken
    EXPECT_FALSE(panel_->searching());
    EXPECT_TRUE(button_->IsEnabled());
    EXPECT_FALSE(panel_->GetCursor().IsOk());
    EXPECT_EQ(Status(), "4 Pages found");
    EXPECT_EQ(Captions(), before);
  }
  RunUntil([] { return false; }, 50);
  EXPECT_EQ(panel_->searchesFinished(), 1);
  EXPECT_EQ(Captions(), before);
}

TEST_F(AllPagesSearch, EnterSearchesOnceAndIsTaken) {
  const BookImage book = SmallBook();
  MakeRunner(book);
  edit_->ChangeValue("the end");
  EXPECT_TRUE(TypeInField('a'));  // other keys reach the field
  EXPECT_FALSE(panel_->searching());

  EXPECT_FALSE(TypeInField(WXK_RETURN));
  EXPECT_TRUE(panel_->searching());
  // More Enter presses and clicks while it runs start nothing, even with
  // another text in the field.
  edit_->ChangeValue("needle");
  EXPECT_FALSE(TypeInField(WXK_RETURN));
  EXPECT_FALSE(TypeInField(WXK_NUMPAD_ENTER));
  Search("needle");
  ASSERT_TRUE(WaitForSearches(1));
  RunUntil([] { return false; }, 50);
  EXPECT_EQ(panel_->searchesFinished(), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"The End"}));
  EXPECT_EQ(Status(), "1 Pages found");

  EXPECT_FALSE(TypeInField(WXK_NUMPAD_ENTER));
  ASSERT_TRUE(WaitForSearches(2));
  EXPECT_EQ(Status(), "4 Pages found");
}

TEST_F(AllPagesSearch, ClickOpensTheResultEachTime) {
  const BookImage book = SmallBook();
  MakeRunner(book);
  panel_->OpenSelectedResult();                 // no results yet
  Search(wxString::FromUTF8(" Caf\xC3\xA9 "));  // typed as the reader sees it
  ASSERT_TRUE(WaitForSearches(1));
  ASSERT_EQ(Captions().size(), 1u);

  Search("needle");
  ASSERT_TRUE(WaitForSearches(2));
  ClickNode(2);
  ClickNode(2);  // already selected: opens again
  ClickNode(0);
  const std::vector<Opened> expected{{std::string(kPrefix) + "CH1/CAFE.HTML", "needle"},
                                     {std::string(kPrefix) + "CH1/CAFE.HTML", "needle"},
                                     {std::string(kPrefix) + "INTRO.HTM", "needle"}};
  EXPECT_EQ(opened_, expected);

  // A click below the results opens nothing.
  ClickTree(wxPoint(10, tree_->GetClientSize().y - 5));
  EXPECT_EQ(opened_.size(), 3u);

  // The results keep the text they were found for, whatever the field holds now.
  edit_->ChangeValue("something else");
  panel_->OpenSelectedResult();
  ASSERT_EQ(opened_.size(), 4u);
  EXPECT_EQ(opened_.back().query, "needle");
}

TEST_F(AllPagesSearch, DamagedPageKeepsEarlierResultsAndReportsTheError) {
  std::string broken = test::Deflate("<title>Broken</title>needle");
  broken[broken.size() / 2] ^= 0x55;
  broken.back() ^= 0x55;
  const BookImage book(test::ProgramBytes() + test::Entry("A.HTML", "<title>A</title>needle") +
                       test::Entry("B.HTML", "no match") + test::RawEntry("C.HTML", broken) +
                       test::Entry("D.HTML", "<title>D</title>needle"));
  MakeRunner(book);
  Search("needle");
  ASSERT_TRUE(WaitForSearches(1));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Status(), "1 Pages found");
  EXPECT_TRUE(button_->IsEnabled());
  EXPECT_FALSE(panel_->GetCursor().IsOk());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_FALSE(errors_[0].empty());

  // The panel works on: the result opens, and the next search runs.
  ClickNode(0);
  EXPECT_EQ(opened_.size(), 1u);
  Search("needle");
  ASSERT_TRUE(WaitForSearches(2));
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(AllPagesSearch, ResultsOpenWhileTheSearchRuns) {
  // The search thread waits after its tenth page until the click is made
  // (or, should the test fail first, a while), so the search is still
  // running when the result is opened.
  std::atomic<bool> clicked{false};
  MakeRunner(LargeBook(), [&clicked](std::size_t done, std::size_t) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (done == 10 && !clicked && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  Search("marker");
  ASSERT_TRUE(RunUntil([this] { return tree_->GetChildrenCount(tree_->GetRootItem()) >= 2; }));
  EXPECT_TRUE(panel_->searching());
  ClickNode(1);
  ASSERT_TRUE(RunUntil([this] { return !opened_.empty(); }, 5000));
  EXPECT_TRUE(panel_->searching());
  clicked = true;
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].address, std::string(kPrefix) + "P1.HTML");
  ASSERT_TRUE(WaitForSearches(1));
  EXPECT_EQ(Status(), "6000 Pages found");
  EXPECT_EQ(panel_->resultNames().size(), 6000u);
  EXPECT_EQ(panel_->resultNames()[5999], "P5999.HTML");
}

TEST_F(AllPagesSearch, EndingOrDestroyingDuringASearchIsSafe) {
  // At once (the worker's first reports still queued), and after some
  // results; the search ended by the window, or the panel destroyed.
  for (int wait : {0, 1}) {
    for (bool destroy : {false, true}) {
      MakeRunner(LargeBook());
      Search("marker");
      if (wait) RunUntil([this] { return tree_->GetChildrenCount(tree_->GetRootItem()) > 0; });
      ASSERT_TRUE(panel_->searching());
      if (destroy) {
        delete panel_;
        panel_ = nullptr;
      } else {
        panel_->EndSearching();
        EXPECT_FALSE(panel_->searching());
        EXPECT_TRUE(button_->IsEnabled());
        EXPECT_FALSE(panel_->GetCursor().IsOk());
        Search("marker");  // the book is let go: nothing starts
        EXPECT_FALSE(panel_->searching());
      }
      RunUntil([] { return false; }, 100);
      EXPECT_TRUE(opened_.empty());
      EXPECT_TRUE(errors_.empty());
    }
  }
  // A new panel works.
  const BookImage book = SmallBook();
  MakeRunner(book);
  Search("needle");
  ASSERT_TRUE(WaitForSearches(1));
  EXPECT_EQ(Status(), "4 Pages found");
}

// A page whose word is only in its markup, title or script is no result; the
// results show decoded titles, the entry name where titles repeat, and the
// selected result's text around the match below the list.
TEST_F(AllPagesSearch, ListsWhatTheReaderSeesWithTitlesAndContext) {
  const BookImage book(test::MakeImage({
      {"MARKUP.HTM",
       "<title>Lantern</title><body class='lantern'><a href='LANTERN.HTM'>Light</a>"
       "<!-- lantern --><script>var lantern;</script></body>"},
      {"A/INDEX.HTM", "<title>Index &#8212; Lights</title><p>The <b>lan</b>tern room</p>"},
      {"ROOM.HTM",
       "<title>Keeper</title><p>A keeper&#39;s room below the l&#97;ntern, "
       "far below</p>"},
      {"B/INDEX.HTM", "<title>Index &mdash; Lights</title><p>LANTERN\n   glass</p>"},
  }));
  MakeRunner(book);
  Search("Lantern");
  ASSERT_TRUE(WaitForSearches(1));
  EXPECT_EQ(panel_->resultNames(),
            (std::vector<std::string>{"A/INDEX.HTM", "ROOM.HTM", "B/INDEX.HTM"}));
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{"Index \xE2\x80\x94 Lights (A/INDEX.HTM)", "Keeper",
                                      "Index \xE2\x80\x94 Lights (B/INDEX.HTM)"}));
  EXPECT_EQ(Status(), "3 Pages found");
  EXPECT_TRUE(panel_->contextShown().empty());

  const auto context = [this] { return panel_->contextShown().utf8_string(); };
  const auto label = [this] {
    wxString text = panel_->contextText().GetLabelText();
    text.Replace("\n", " ");
    return text.utf8_string();
  };
  const struct {
    std::size_t node;
    std::string context;
  } selections[] = {
      {1, "A keeper's room below the lantern, far below"},
      {0, "The lantern room"},
      {2, "LANTERN glass"},
  };
  for (const auto& s : selections) {
    tree_->SelectItem(Nodes()[s.node]);
    ASSERT_TRUE(RunUntil([&] { return context() == s.context; }, 2000)) << context();
    EXPECT_EQ(label(), s.context);
    EXPECT_TRUE(panel_->contextText().IsShownOnScreen());
  }

  // Blanks as the page shows them, in the search and in the text marked in
  // the opened page.
  Search("lantern \t\n glass");
  ASSERT_TRUE(WaitForSearches(2));
  EXPECT_EQ(panel_->resultNames(), std::vector<std::string>{"B/INDEX.HTM"});
  ClickNode(0);
  ASSERT_TRUE(RunUntil([this] { return !opened_.empty(); }, 5000));
  EXPECT_EQ(opened_.back().query, "lantern glass");

  Search("keeper below");  // not side by side on the page
  ASSERT_TRUE(WaitForSearches(3));
  EXPECT_TRUE(Captions().empty());
  EXPECT_TRUE(panel_->contextShown().empty());
}

// The same through the display server: keys and clicks as a reader makes them.
// The manual's name every result's title carries is left out of the list.
TEST_F(AllPagesSearch, ListsTitlesWithoutTheNameTheyAllCarry) {
  const BookImage book(test::MakeImage({
      {"A.HTM", "<title>Lenses &#8212; Project 1.2 documentation</title><p>lamp</p>"},
      {"B.HTM", "<title>Signals &#8212; Project 1.2 documentation</title><p>lamp</p>"},
  }));
  MakeRunner(book);
  Search("lamp");
  ASSERT_TRUE(WaitForSearches(1));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Lenses", "Signals"}));
  EXPECT_EQ(Status(), "2 Pages found");
}

TEST_F(AllPagesSearch, RealKeysAndClicks) {
  const BookImage book = SmallBook();
  MakeRunner(book);
  edit_->SetFocus();
  RunUntil([this] { return edit_->HasFocus(); }, 2000);
  wxUIActionSimulator sim;
  sim.Text("end");
  sim.Char(WXK_RETURN);
  ASSERT_TRUE(WaitForSearches(1));
  EXPECT_EQ(edit_->GetValue(), "end");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"The End"}));

  sim.MouseMove(tree_->ClientToScreen(PointOnNode(0)));
  RunUntil([] { return false; }, 50);
  sim.MouseClick();
  ASSERT_TRUE(RunUntil([this] { return opened_.size() == 1; }, 5000));
  // A double click opens the page once more, not twice.
  sim.MouseDblClick();
  RunUntil([] { return false; }, 300);
  EXPECT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_.back().address, std::string(kPrefix) + "CH2/END.HTML");
}

// An opened result shows where the search text stands in the page.
TEST(OpenedResultHighlight, MarksTheTextInTheOpenedPageAndSteps) {
  gui::Viewer v(gui::MakeBook(
      gui::SettingsText(gui::Switches({}), "INDEX.HTM"),
      {{"INDEX.HTM", "<title>Start</title>nothing"},
       {"FOUND.HTM", "<p>One Needle, two needle,</p><p style='margin-top:3000px'>NEEDLE</p>"}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  // The window's own highlight, which hears of the pane's loads.
  SearchHighlight& highlight = v.w().highlight();
  std::vector<int> reports;
  highlight.SetOnFound([&reports](int matches) { reports.push_back(matches); });

  highlight.HighlightOnNextLoad("needle");
  v.pane().Navigate(v.w().location().prefix() + "FOUND.HTM");
  ASSERT_TRUE(v.WaitDocuments(2));
  ASSERT_TRUE(RunUntil([&] { return highlight.matches() >= 0; }, 10000));
  EXPECT_EQ(highlight.matches(), 3);

  highlight.Next();
  highlight.Next();  // to the third, far down the page
  ASSERT_TRUE(RunUntil([&] { return reports.size() >= 3; }, 10000));
  EXPECT_TRUE(RunUntil(
      [&] { return std::atoi(gui::RunScript(v.view(), "String(window.scrollY)").c_str()) > 1000; },
      10000));

  // Only the load after arming is marked; a text not in the page marks nothing.
  highlight.HighlightNow("absent");
  ASSERT_TRUE(RunUntil([&] { return highlight.matches() == 0; }, 10000));
  highlight.Clear();
  EXPECT_EQ(highlight.matches(), -1);
  v.pane().Navigate(v.w().location().prefix() + "INDEX.HTM");
  ASSERT_TRUE(v.WaitDocuments(3));
  RunUntil([] { return false; }, 100);
  EXPECT_EQ(highlight.matches(), -1);
}

TEST(SearchPanelText, CaptionsAndQueries) {
  const struct {
    std::string caption;
    std::string shown;  // UTF-8
  } captions[] = {
      {"Caf\xE9", "Caf\xC3\xA9"},        // windows-1252
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},    // already UTF-8
      {"\x80 5", "\xE2\x82\xAC 5"},      // the euro sign of windows-1252
      {"a\x81z", "a\xC2\x81z"},          // a byte windows-1252 leaves open
      {"two\r\n\t lines", "two lines"},  // a title over several lines
      {"", ""},
  };
  for (const auto& c : captions)
    EXPECT_EQ(SearchPanel::CaptionText(c.caption).utf8_string(), c.shown) << c.caption;

  const wxString longCaption = SearchPanel::CaptionText(std::string(5000, 'x'));
  EXPECT_LE(longCaption.length(), 301u);
  EXPECT_EQ(longCaption.Last(), wxUniChar(0x2026));

  EXPECT_EQ(SearchPanel::QueryBytes(wxString::FromUTF8("caf\xC3\xA9")), "caf\xC3\xA9");
  EXPECT_EQ(SearchPanel::QueryBytes(wxString::FromUTF8("\xCE\xA9mega")), "\xCE\xA9mega");
  EXPECT_EQ(SearchPanel::QueryBytes(""), "");
}

// No control of the search page covers another, at the toolkit's own font
// and at larger ones, and the rows keep their designed order: the close
// button beside the title, each caption above its control, the Search
// button below the field and at its right end.
TEST(SearchPanelLayout, NoControlCoversAnotherAtAnyFont) {
  gui::Viewer v(gui::MakeBook(gui::SettingsText(gui::Switches({{DataSwitch::SearchButton, '1'}}),
                                                "INDEX.HTM", "[cTool]\r\nBL6=Search\r\n"),
                              {{"INDEX.HTM", "<p>index</p>"}}));
  v.w().SetSize(800, 600);
  v.w().RunCommand(ToolbarCommand::Search);
  SearchPanel& panel = v.w().sidePanel().search();
  ASSERT_TRUE(RunUntil([&] { return panel.IsShownOnScreen(); }, 5000));
  std::vector<std::pair<wxWindow*, wxFont>> fonts{{&panel, panel.GetFont()}};
  for (wxWindow* control : panel.GetChildren()) fonts.emplace_back(control, control->GetFont());
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    for (auto& [control, font] : fonts) {
      wxFont larger = font;
      larger.SetFractionalPointSize(font.GetFractionalPointSize() * scale);
      control->SetFont(larger);
    }
    panel.LayOut();
    RunUntil([] { return false; }, 200);
    if (const char* shot = std::getenv("EBOOK_SEARCH_SHOT")) {
      const std::string command = "import -window root " + std::string(shot) +
                                  std::to_string(static_cast<int>(scale * 10)) + ".png";
      EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // Top to bottom, in the designed order.
    const std::vector<wxWindow*> rows = {&panel.findInPageButton(), &panel.queryField(),
                                         &panel.searchButton(), &panel.resultsTree(),
                                         &panel.contextText()};
    for (std::size_t i = 1; i < rows.size(); ++i)
      EXPECT_GE(rows[i]->GetRect().GetTop(), rows[i - 1]->GetRect().GetBottom())
          << rows[i]->GetName() << " under " << rows[i - 1]->GetName();
    EXPECT_EQ(panel.searchButton().GetRect().GetRight(), panel.queryField().GetRect().GetRight());
    // Each is as tall as its text needs.
    for (wxWindow* control : {static_cast<wxWindow*>(&panel.findInPageButton()),
                              static_cast<wxWindow*>(&panel.queryField()),
                              static_cast<wxWindow*>(&panel.searchButton())})
      EXPECT_GE(control->GetSize().y, control->GetBestSize().y) << control->GetName();
    // No two controls share a pixel.
    const wxWindowList& children = panel.GetChildren();
    for (auto a = children.begin(); a != children.end(); ++a) {
      if (!(*a)->IsShown()) continue;
      for (auto b = std::next(a); b != children.end(); ++b) {
        if (!(*b)->IsShown()) continue;
        EXPECT_FALSE((*a)->GetRect().Intersects((*b)->GetRect()))
            << (*a)->GetName() << " " << (*a)->GetLabel() << " covers " << (*b)->GetName();
      }
    }
  }
}

// The search page is made when the reader first asks for it, not before the
// first page, and then looks and reads as one made with the window: the
// book's captions, the close button's spoken name, first of the pages.
TEST(SearchPanelMaking, MadeOnFirstUseWithTheBooksWords) {
  gui::Viewer v(gui::MakeBook(
      gui::SettingsText(gui::Switches(test::AllButtons()), "INDEX.HTM",
                        "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n[search]\r\n5=Fermer\r\n"
                        "[cText]\r\nsearch=Recherche\r\n"),
      {{"INDEX.HTM", "<title>Home</title><p>index</p>"}}));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  SidePanel& side = v.w().sidePanel();
  // The contents shown at start need no search page.
  EXPECT_TRUE(side.contentsShown());
  EXPECT_FALSE(side.searchMade());
  EXPECT_FALSE(side.searchShown());
  // Nor an Index page, in a book without an index.
  EXPECT_EQ(wxWindow::FindWindowByName("index", &side), nullptr);

  v.w().toolbar().Button(ToolbarCommand::Search).Click();
  ASSERT_TRUE(RunUntil([&] { return side.searchShown(); }));
  SearchPanel& panel = side.search();
  EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &panel.queryField(); }));
  EXPECT_EQ(panel.title().GetLabel(), "Recherche");
  EXPECT_EQ(panel.closeButton().spokenName(), "Fermer");
  EXPECT_EQ(panel.closeButton().GetToolTipText(), "Fermer");
  EXPECT_EQ(side.GetChildren().GetFirst()->GetData(), &panel);
  EXPECT_FALSE(side.contentsShown());

  // Its close button closes the panel and gives the page the keyboard.
  panel.closeButton().Click();
  EXPECT_TRUE(RunUntil([&] { return !side.IsShown(); }));
  side.ShowSearch();
  EXPECT_EQ(&side.search(), &panel);  // made once
}

}  // namespace
}  // namespace ebook
