// Reading in the window: the contents tree and its pictures, paging in
// contents order, auto-advance on the timer, and the pages' command links.

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <fstream>

#include "Viewer.h"
#include "common/ui/FlatButton.h"
#include "container/ProcessBook.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"
#include "platform/Folders.h"
#include "platform/RunningProgram.h"
#include "viewer/ui/SystemOpen.h"

namespace ebook::gui {
namespace {

std::string Page(const std::string& title, const std::string& body = "") {
  return "<html><head><title>" + title + "</title></head><body>" + title + body + "</body></html>";
}

// A book whose contents come from an outline ("Caption<TAB>PAGE" lines).
BookImage ContentsBook(const SwitchSet& switches, const std::string& outline,
                       std::vector<std::pair<std::string, std::string>> pages,
                       const std::string& more = "") {
  pages.emplace_back("XTOC.ORVC", WriteContentsStream(ParseContentsOutline(outline)));
  return MakeBook(SettingsText(Switches(switches), "HOME.HTM",
                               "[cInfo]\r\ntitle=Reader\r\n[PFiles]\r\nUseTOC=1\r\n" + more),
                  std::move(pages));
}

std::string Book(const std::string& page) { return "ebook://pages/" + page; }

wxTreeItemId ItemCaptioned(wxTreeCtrl& tree, const std::string& caption) {
  std::vector<wxTreeItemId> pending{tree.GetRootItem()};
  while (!pending.empty()) {
    const wxTreeItemId at = pending.back();
    pending.pop_back();
    if (at != tree.GetRootItem() && tree.GetItemText(at) == caption) return at;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree.GetFirstChild(at, cookie); c.IsOk();
         c = tree.GetNextChild(at, cookie))
      pending.push_back(c);
  }
  return {};
}

void Xdo(const std::string& args) {
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void ClickItem(wxTreeCtrl& tree, const wxTreeItemId& item) {
  wxRect rect;
  ASSERT_TRUE(tree.GetBoundingRect(item, rect, true));
  const wxPoint at = tree.ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2));
  Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
}

// Follows a link as the reader would, from inside the page.
void FollowLink(Viewer& v, const std::string& href) {
  if (!v.get()) return;  // a command before closed the window
  RunScript(v.view(), "var a = document.createElement('a'); a.href = '" + href +
                          "'; document.body.appendChild(a); a.click(); 1");
}

bool SameBitmap(const wxBitmap& a, const wxBitmap& b) {
  const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
  return x.GetSize() == y.GetSize() &&
         std::equal(x.GetData(), x.GetData() + x.GetWidth() * x.GetHeight() * 3, y.GetData());
}

const char kOutline[] =
    "Part one\tA.HTM\n"
    "  Sub one\tB.HTM\n"
    "  Sub two\tC.HTM\n"
    "Part two\tD.HTM\n";

std::vector<std::pair<std::string, std::string>> FourPages() {
  return {{"HOME.HTM", Page("Home")},
          {"A.HTM", Page("A")},
          {"B.HTM", Page("B")},
          {"C.HTM", Page("C")},
          {"D.HTM", Page("D")}};
}

TEST(Contents, TreeShowsOurPicturesAndFollowsTheReadersClicksAndKeys) {
  // The stream's own picture indexes must not show.
  ContentsTree toc = ParseContentsOutline(kOutline);
  for (std::size_t i = 0; i < toc.Count(); ++i) {
    toc.NodeAt(i)->imageIndex = 7;
    toc.NodeAt(i)->selectedIndex = 5;
  }
  auto pages = FourPages();
  pages.emplace_back("XTOC.ORVC", WriteContentsStream(toc));
  Viewer v(MakeBook(
      SettingsText(Switches({}), "HOME.HTM", "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"), pages));
  ASSERT_TRUE(v.WaitAddress(Book("HOME.HTM")));
  wxTreeCtrl& tree = v.w().sidePanel().contents().tree();
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_EQ(tree.GetIndent(), 19u);
  EXPECT_FALSE(tree.HasFlag(wxTR_EDIT_LABELS));
  EXPECT_FALSE(tree.HasFlag(wxTR_MULTIPLE));
  EXPECT_EQ(Selected(v.w()), "");

  // Three pictures of 16 x 16, each its own.
  wxImageList* images = tree.GetImageList();
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->GetImageCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(images->GetBitmap(i).GetSize(), wxSize(16, 16));
  EXPECT_FALSE(SameBitmap(images->GetBitmap(0), images->GetBitmap(1)));
  EXPECT_FALSE(SameBitmap(images->GetBitmap(1), images->GetBitmap(2)));
  EXPECT_FALSE(SameBitmap(images->GetBitmap(0), images->GetBitmap(2)));
  // A top-level node: closed book, open book when expanded; below it, a page.
  // No selected pictures: a selected node keeps the one it has.
  const wxTreeItemId partOne = ItemCaptioned(tree, "Part one");
  const wxTreeItemId subOne = ItemCaptioned(tree, "Sub one");
  const wxTreeItemId partTwo = ItemCaptioned(tree, "Part two");
  ASSERT_TRUE(partOne.IsOk() && subOne.IsOk() && partTwo.IsOk());
  EXPECT_EQ(tree.GetItemImage(partOne), kContentsPictureClosedBook);
  EXPECT_EQ(tree.GetItemImage(partOne, wxTreeItemIcon_Expanded), kContentsPictureOpenBook);
  EXPECT_EQ(tree.GetItemImage(subOne), kContentsPicturePage);
  for (const auto& item : {partOne, subOne}) {
    EXPECT_EQ(tree.GetItemImage(item, wxTreeItemIcon_Selected), -1);
    EXPECT_EQ(tree.GetItemImage(item, wxTreeItemIcon_SelectedExpanded), -1);
  }

  // The reader clicks a node, then walks with the keys: each selection opens
  // its node's page.
  ClickItem(tree, partTwo);
  ASSERT_TRUE(v.WaitAddress(Book("D.HTM")));
  EXPECT_EQ(Selected(v.w()), "Part two");
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &tree; }));
  Xdo("key Up");
  ASSERT_TRUE(v.WaitAddress(Book("A.HTM")));
  EXPECT_EQ(Selected(v.w()), "Part one");
  Xdo("key Right");  // expands
  ASSERT_TRUE(RunUntil([&] { return tree.IsExpanded(partOne); }));
  EXPECT_EQ(PictureOf(*v.w().contents().tree().First()), kContentsPictureOpenBook);
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &tree; }));
  Xdo("key Down");
  ASSERT_TRUE(v.WaitAddress(Book("B.HTM")));
  EXPECT_EQ(Selected(v.w()), "Sub one");
  EXPECT_EQ(v.w().contents().currentPageText(), "B.HTM");

  // Selections made by code show in the control, none included.
  ContentsTree& model = v.w().contents().tree();
  model.Select(model.NodeAt(2));
  ASSERT_TRUE(v.WaitAddress(Book("C.HTM")));
  EXPECT_EQ(Selected(v.w()), "Sub two");
  model.Select(nullptr);
  EXPECT_EQ(Selected(v.w()), "");
  EXPECT_EQ(v.pane().address(), Book("C.HTM"));
}

TEST(Paging, ContentsOrderStartsAtTheFirstNodeWrapsAtBothEndsAndHomeGoesBack) {
  Viewer v(ContentsBook({{DataSwitch::BackButton, '1'},
                         {DataSwitch::NextButton, '1'},
                         {DataSwitch::HomeButton, '1'},
                         {DataSwitch::Paging, '1'}},
                        kOutline, FourPages()));
  MainWindow& w = v.w();
  // The home page is not the start: the first node is.
  ASSERT_TRUE(v.WaitAddress(Book("A.HTM")));
  EXPECT_EQ(Selected(w), "Part one");
  const struct {
    FlatButton* button;
    const char* page;
    const char* caption;
  } steps[] = {
      {&w.toolbar().Button(ToolbarCommand::Next), "B.HTM", "Sub one"},
      {&w.toolbar().Button(ToolbarCommand::Next), "C.HTM", "Sub two"},
      {&w.toolbar().Button(ToolbarCommand::Next), "D.HTM", "Part two"},
      {&w.toolbar().Button(ToolbarCommand::Next), "A.HTM", "Part one"},
      {&w.toolbar().Button(ToolbarCommand::Back), "D.HTM", "Part two"},
      {&w.toolbar().Button(ToolbarCommand::Back), "C.HTM", "Sub two"},
      {&w.toolbar().Button(ToolbarCommand::Home), "A.HTM", "Part one"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.page);
    step.button->Click();
    ASSERT_TRUE(v.WaitAddress(Book(step.page))) << v.pane().address();
    EXPECT_EQ(Selected(w), step.caption);
  }
  // From a page the contents do not list, with the first node still
  // selected, Home opens the first node's page again.
  FollowLink(v, "HOME.HTM");
  ASSERT_TRUE(v.WaitAddress(Book("HOME.HTM")));
  w.toolbar().Button(ToolbarCommand::Home).Click();
  ASSERT_TRUE(v.WaitAddress(Book("A.HTM"))) << v.pane().address();
  EXPECT_EQ(Selected(w), "Part one");
}

// A heading directly after page P: Next selects the heading and P stays; the
// next Next goes on to Q (not back to P, which would trap Next at headings).
TEST(Paging, HeadingAfterAPageTakesTheSelectionAndKeepsThePage) {
  Viewer v(ContentsBook({{DataSwitch::NextButton, '1'}, {DataSwitch::Paging, '1'}},
                        "P\tP.HTM\nHeading\nQ\tQ.HTM\n",
                        {{"P.HTM", Page("P")}, {"Q.HTM", Page("Q")}}));
  ASSERT_TRUE(v.WaitAddress(Book("P.HTM")));
  const int loaded = v.loads();
  v.w().toolbar().Button(ToolbarCommand::Next).Click();
  EXPECT_EQ(Selected(v.w()), "Heading");
  EXPECT_EQ(v.w().contents().currentPageText(), "P.HTM");

  v.w().toolbar().Button(ToolbarCommand::Next).Click();
  ASSERT_TRUE(v.WaitDocuments(loaded + 1));
  EXPECT_EQ(v.pane().address(), Book("Q.HTM"));
  EXPECT_EQ(Selected(v.w()), "Q");
}

TEST(Paging, FolderModeStepsOnFromAPageReachedByALink) {
  for (const char folder : {'1', '0'}) {
    SCOPED_TRACE(std::string("folder mode switch ") + folder);
    const std::string links = "<a id=c href='C.HTM'>c</a><a id=x href='X.HTM'>x</a>";
    Viewer v(ContentsBook({{DataSwitch::BackButton, '1'},
                           {DataSwitch::NextButton, '1'},
                           {DataSwitch::FolderMode, folder},
                           {DataSwitch::Paging, '1'}},
                          "A\tSUB/A.HTM\nB\tSUB/B.HTM\nC\tSUB/C.HTM\nD\tSUB/D.HTM\n",
                          {{"SUB/A.HTM", Page("A", links)},
                           {"SUB/B.HTM", Page("B")},
                           {"SUB/C.HTM", Page("C")},
                           {"SUB/D.HTM", Page("D", links)},
                           {"SUB/X.HTM", Page("X")}}));
    const std::string prefix =
        folder == '1' ? "file://" + v.w().location().prefix() : std::string("ebook://pages/");
    ASSERT_TRUE(v.WaitAddress(prefix + "SUB/A.HTM"));
    EXPECT_EQ(v.w().contents().PageNameShown(), "SUB/A.HTM");

    // A link to a listed page: the tree follows it, and stepping goes on
    // from that page's node.
    FollowLink(v, "C.HTM");
    ASSERT_TRUE(v.WaitAddress(prefix + "SUB/C.HTM"));
    EXPECT_EQ(v.w().contents().PageNameShown(), "SUB/C.HTM");
    EXPECT_EQ(Selected(v.w()), "C");
    v.w().toolbar().Button(ToolbarCommand::Next).Click();
    ASSERT_TRUE(v.WaitAddress(prefix + "SUB/D.HTM"));
    EXPECT_EQ(Selected(v.w()), "D");
    v.w().toolbar().Button(ToolbarCommand::Back).Click();
    ASSERT_TRUE(v.WaitAddress(prefix + "SUB/C.HTM"));
    EXPECT_EQ(Selected(v.w()), "C");

    // A page the contents do not list: stepping goes on from the node
    // selected before.
    v.w().toolbar().Button(ToolbarCommand::Next).Click();
    ASSERT_TRUE(v.WaitAddress(prefix + "SUB/D.HTM"));
    FollowLink(v, "X.HTM");
    ASSERT_TRUE(v.WaitAddress(prefix + "SUB/X.HTM"));
    v.w().toolbar().Button(ToolbarCommand::Next).Click();
    ASSERT_TRUE(v.WaitAddress(prefix + "SUB/A.HTM"));
    EXPECT_EQ(Selected(v.w()), "A");
  }
}

TEST(AutoAdvance, TurnsAPageEverySecondUntilStopAndNextDoesNotHoldItBack) {
  // The selections the ticks make, in order ("-" for none). They are what
  // the timer does whatever the pages' loading times; the pages follow them.
  std::vector<std::string> steps;
  // The paging switch plays no part in the timer's steps.
  Viewer v(ContentsBook({{DataSwitch::NextButton, '1'},
                         {DataSwitch::StopButton, '1'},
                         {DataSwitch::AutoAdvance, '1'}},
                        "A\tA.HTM\nB\tB.HTM\nC\tC.HTM\n",
                        {{"HOME.HTM", Page("Home")},
                         {"A.HTM", Page("A")},
                         {"B.HTM", Page("B")},
                         {"C.HTM", Page("C")}},
                        "[cNav]\r\ninterval=1\r\n"));
  MainWindow& w = v.w();
  EXPECT_EQ(w.autoAdvancePeriodMs(), 1000);
  w.contents().tree().AddSelectionListener(
      [&](ContentsNode* node) { steps.push_back(node ? std::string(node->caption()) : "-"); });
  // The first tick finds nothing selected: the first node is selected on the
  // way to the second. From the last node the selection wraps to the first.
  ASSERT_TRUE(RunUntil([&] { return steps.size() >= 6; }, 30000));
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 6),
            (std::vector<std::string>{"A", "B", "C", "-", "A", "B"}));
  ASSERT_TRUE(v.WaitAddress(Book("B.HTM")));
  EXPECT_GE(v.loads(), 4);  // the home page, then A, B, C at least

  w.toolbar().Button(ToolbarCommand::Stop).Click();
  EXPECT_FALSE(w.autoAdvanceRunning());
  const std::size_t stopped = steps.size();
  EXPECT_FALSE(RunUntil([&] { return steps.size() > stopped; }, 2500));

  // Next restarts the ticking without stepping; pressed again while the
  // timer runs, it leaves the running period alone, so the pages still turn
  // although Next comes faster than the interval.
  w.toolbar().Button(ToolbarCommand::Next).Click();
  EXPECT_TRUE(w.autoAdvanceRunning());
  EXPECT_EQ(steps.size(), stopped);
  wxTimer presser;
  presser.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&) { w.toolbar().Button(ToolbarCommand::Next).Click(); });
  presser.Start(300);
  EXPECT_TRUE(RunUntil([&] { return steps.size() > stopped; }, 10000));
  presser.Stop();
}

struct LinkCase {
  const char* href;
  std::function<bool(MainWindow&)> done;
};

TEST(LinkCommands, RunFromTheBooksPagesAndKeepThePage) {
  std::vector<std::pair<std::string, bool>> opened;
  SetOpenHook(
      [&](const std::string& target, bool address) { opened.emplace_back(target, address); });
  Viewer v(ContentsBook({}, "A\tINDEX.HTM\n", {{"INDEX.HTM", Page("Index")}}));
  v.pane().Navigate(Book("INDEX.HTM"));
  ASSERT_TRUE(v.WaitAddress(Book("INDEX.HTM")));
  const std::string drive = VolumeOf(RunningProgramPath());
  const LinkCase cases[] = {
      {"#DO#SHOW#Hello%20world%5cx%5C",
       [](MainWindow&) { return !RecordedBoxes().messages.empty(); }},
      {"#do#find#", [](MainWindow& w) { return w.sidePanel().searchShown(); }},
      {"#Do#Toc1#", [](MainWindow& w) { return w.sidePanel().contentsShown(); }},
      {"#DO#PRIN#", [&](MainWindow&) { return v.webkit().printPreview() != nullptr; }},
      {"#DO#OPEN#$drv$%5Cdocs%5Cread%20me.txt", [&](MainWindow&) { return opened.size() == 1; }},
      {"#DO#OPEN#https://example.org/a%20b", [&](MainWindow&) { return opened.size() == 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.href);
    FollowLink(v, c.href);
    ASSERT_TRUE(RunUntil([&] { return c.done(v.w()); }));
    EXPECT_EQ(v.pane().address(), Book("INDEX.HTM"));
    EXPECT_EQ(v.w().contents().currentPageText(), "INDEX.HTM");
  }
  ASSERT_EQ(RecordedBoxes().messages.size(), 1u);
  EXPECT_EQ(RecordedBoxes().messages[0].first, "HELLO WORLD\\X\\");
  EXPECT_EQ(RecordedBoxes().messages[0].second, "Reader");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], std::make_pair(drive + "/DOCS/READ ME.TXT", false));
  EXPECT_EQ(opened[1], std::make_pair(std::string("HTTPS://EXAMPLE.ORG/A B"), true));

  // An unknown word runs nothing and still keeps the page; "EXIT#" closes.
  FollowLink(v, "#DO#NOPE#x");
  FollowLink(v, "#DO#SHO");
  FollowLink(v, "#DO#SHOW#last");
  ASSERT_TRUE(RunUntil([] { return RecordedBoxes().messages.size() == 2; }));
  EXPECT_EQ(RecordedBoxes().messages[1].first, "LAST");
  EXPECT_EQ(v.pane().address(), Book("INDEX.HTM"));
  FollowLink(v, "#do#quit#");
  EXPECT_TRUE(RunUntil([&] { return v.get() == nullptr; }));
  SetOpenHook({});
}

TEST(LinkCommands, PagesFromOutsideTheBookRunNothing) {
  // The foreign pages count the fragment changes that went ahead.
  const char kForeign[] =
      "<title>Foreign</title><script>n=0;onhashchange=function(){n++}</script>x";
  const std::string file =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/foreign.html";
  std::ofstream(file) << kForeign;
  struct Case {
    char folder;
    std::string address;
  };
  const Case cases[] = {{'0', std::string("data:text/html,") + kForeign}, {'0', file}, {'1', file}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("folder mode switch ") + c.folder + ", " + c.address);
    RecordedBoxes().messages.clear();
    Viewer v(ContentsBook({{DataSwitch::FolderMode, c.folder}}, "A\tINDEX.HTM\n",
                          {{"HOME.HTM", Page("Home")}}));
    ASSERT_TRUE(v.WaitDocuments(1));
    const std::string home = v.pane().address();
    v.pane().Navigate(c.address);
    ASSERT_TRUE(v.WaitDocuments(2));
    const std::string shown = v.pane().address();
    ASSERT_NE(shown, home);
    for (const char* href : {"#DO#EXIT#", "#DO#SHOW#foreign", "#DO#FIND#", "#plain"})
      FollowLink(v, href);
    // Navigations are decided in order: once the plain fragment is there, the
    // commands before it were refused without running.
    ASSERT_TRUE(RunUntil([&] { return !v.get() || ShownUri(v.view()) == shown + "#plain"; }));
    ASSERT_NE(v.get(), nullptr) << "a foreign page closed the window";
    EXPECT_EQ(RunScript(v.view(), "String(n)"), "1");
    EXPECT_TRUE(RecordedBoxes().messages.empty());
    EXPECT_FALSE(v.w().sidePanel().searchShown());

    // Back on a book page, a command runs.
    v.pane().Navigate(home);
    ASSERT_TRUE(v.WaitAddress(home));
    FollowLink(v, "#DO#SHOW#home");
    ASSERT_TRUE(RunUntil([] { return !RecordedBoxes().messages.empty(); }));
    EXPECT_EQ(RecordedBoxes().messages[0].first, "HOME");
    ASSERT_NE(v.get(), nullptr);
  }
  std::remove(file.c_str());
}

}  // namespace
}  // namespace ebook::gui
