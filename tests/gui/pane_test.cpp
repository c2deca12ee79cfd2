// The browser pane inside the window: input filter, link commands, new
// windows, find dialog and the focus after each completed document.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/fdrepdlg.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/TestBook.h"
#include "Viewer.h"
#include "navigation/ContentsStream.h"
#include "search/ui/SearchPanel.h"

namespace ebook::gui {
namespace {

// Listeners on the document count in n what reaches the page: "down" is button 2, "left" is button
// 0, and "plain" is an x without Ctrl. The context menu event is cancelled after it is counted, so
// no menu opens over the page to take the keys sent later.
const char kCounting[] =
    "<html><head><title>Counting</title><script>"
    "var n = {down: 0, menu: 0, ctrl: 0, plain: 0, left: 0};"
    "document.addEventListener('mousedown', e => { if (e.button == 2) n.down++;"
    "  if (e.button == 0) n.left++; });"
    "document.addEventListener('contextmenu', e => { n.menu++; e.preventDefault(); });"
    "document.addEventListener('keydown', e => { if (e.ctrlKey) n.ctrl++;"
    "  else if (e.key == 'x') n.plain++; });"
    "</script></head><body style='height:2000px'>page</body></html>";

// The script hands the count back as text, and atoi turns text that is no number into 0. A zero
// therefore proves nothing until the page is known to have answered, which the filter test makes
// sure of by waiting for "plain" first.
int Count(Viewer& v, const std::string& what) {
  return std::atoi(RunScript(v.view(), "String(n." + what + ")").c_str());
}

// Sends real input through the display, so it takes the same way through the window as the
// reader's. A failed ASSERT leaves only this function; the calling test runs on with the failure
// recorded.
void Xdo(const std::string& args) {
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void PointAtPane(Viewer& v) {
  // xdotool moves to screen positions, so the pane's own corner is added: a pane at 200,100 of
  // size 600 x 400 gives 500,300.
  const wxPoint at = v.pane().window()->GetScreenPosition();
  const wxSize size = v.pane().window()->GetSize();
  Xdo("mousemove " + std::to_string(at.x + size.x / 2) + " " + std::to_string(at.y + size.y / 2));
}

// Ends the engine's page processes of this test program as a crash would;
// returns how many there were.
int KillPageProcesses() {
  int killed = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state;
    long parent = 0;
    // The stat line begins with process id, name in parentheses, state and parent id. Entries of
    // /proc that are no process fail to parse and are skipped. The parent check spares the page
    // processes of other programs, including another test program running at the same time.
    if (!(stat >> pid >> name >> state >> parent) || parent != ::getpid()) continue;
    // Linux keeps only 15 characters of a process name, so the last "s" of WebKitWebProcess is
    // missing here; the full name would match nothing.
    if (name == "(WebKitWebProces)" && ::kill(std::stoi(pid), SIGKILL) == 0) ++killed;
  }
  return killed;
}

// When the engine's page process dies (a crash; a frame of the web that
// redirects to a file: address crashes it) the book's page comes back once; a
// second death soon after leaves the pane failed instead of restarting it.
TEST(Pane, BookPageComesBackOnceAfterTheEnginesPageProcessDies) {
  Viewer v(MakeBook(SettingsText(Switches({}), "INDEX.HTM"),
                    {{"INDEX.HTM", "<title>Index</title>index"}}));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  // Taken before the kill, so that the wait below can be met only by a document loaded after it.
  const int before = v.loads();
  ASSERT_GT(KillPageProcesses(), 0);
  ASSERT_TRUE(v.WaitDocuments(before + 1));
  EXPECT_EQ(RunScript(v.view(), "document.title"), "Index");
  ASSERT_GT(KillPageProcesses(), 0);
  // Succeeds only by letting the whole wait run out, since it has to show that no further document
  // arrives.
  EXPECT_FALSE(RunUntil([&] { return v.loads() > before + 1; }, 3000));
  EXPECT_EQ(v.pane().state(), PaneState::kFailed);
}

TEST(Pane, InputFilterSwallowsRightClicksMenusAndCtrlKeysInThePage) {
  for (const char filter : {'1', '0'}) {
    SCOPED_TRACE(std::string("input filter switch ") + filter);
    Viewer v(MakeBook(SettingsText(Switches({{DataSwitch::InputFilter, filter}}), "INDEX.HTM"),
                      {{"INDEX.HTM", kCounting}}));
    ASSERT_TRUE(v.WaitDocuments(1));
    EXPECT_EQ(v.webkit().inputFilter().on(), filter == '1');
    // Clicks land wherever the pointer is. The left click comes before the keys so that the page
    // has the keyboard focus when they are sent, and it also shows that the filter lets left
    // clicks through.
    PointAtPane(v);
    Xdo("click 1");
    Xdo("click 3");
    Xdo("key ctrl+a");
    Xdo("key Menu");
    Xdo("key shift+F10");
    Xdo("key x");  // a plain key always passes and marks the end
    // Input arrives in the order it was sent, so once the x is counted, a zero below means an
    // event was swallowed and not that it is still on its way.
    ASSERT_TRUE(RunUntil([&] { return Count(v, "plain") == 1; }, 15000));
    EXPECT_EQ(Count(v, "left"), 1);
    if (filter == '1') {
      EXPECT_EQ(Count(v, "down"), 0);
      EXPECT_EQ(Count(v, "menu"), 0);
      EXPECT_EQ(Count(v, "ctrl"), 0);
    } else {
      EXPECT_EQ(Count(v, "down"), 1);
      // At least one, not exactly one: the right click, the Menu key and Shift+F10 can each ask
      // for a menu, and pressing Ctrl itself may count beside the "a".
      EXPECT_GE(Count(v, "menu"), 1);
      EXPECT_GE(Count(v, "ctrl"), 1);
    }
  }
}

TEST(Pane, LinkCommandsRunAndKeepThePage) {
  Viewer v(MakeBook(SettingsText(Switches({{DataSwitch::SearchButton, '1'}}), "INDEX.HTM",
                                 "[cInfo]\r\ntitle=Alpha\r\n"),
                    {{"INDEX.HTM",
                      "<a id=show href='#do#show#Hello%20world'>s</a>"
                      "<a id=find href='#DO#FIND#'>f</a>"
                      "<a id=page href='OTHER.HTM'>o</a>"},
                     {"OTHER.HTM", "<title>Other</title>"}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  RunScript(v.view(), "document.getElementById('show').click(); 1");
  ASSERT_TRUE(RunUntil([] { return !RecordedBoxes().messages.empty(); }));
  // The command's text arrives with %20 decoded and in capitals, and the box takes its caption
  // from the title in [cInfo].
  EXPECT_EQ(RecordedBoxes().messages[0].first, "HELLO WORLD");
  EXPECT_EQ(RecordedBoxes().messages[0].second, "Alpha");
  RunScript(v.view(), "document.getElementById('find').click(); 1");
  ASSERT_TRUE(RunUntil([&] { return v.w().sidePanel().searchShown(); }));
  // The address has not gained the link's "#DO#FIND#" fragment, so the command ran in place of a
  // navigation.
  EXPECT_EQ(v.pane().address(), "ebook://pages/INDEX.HTM");
  // An ordinary link records the page text that the contents look for.
  RunScript(v.view(), "document.getElementById('page').click(); 1");
  // The count runs from the window's start; the two commands loaded nothing, so the ordinary link
  // brings the second document.
  ASSERT_TRUE(v.WaitDocuments(2));
  EXPECT_EQ(v.w().contents().currentPageText(), "OTHER.HTM");
}

TEST(Pane, NewWindowRequestsOpenBookPagesInThePane) {
  Viewer v(MakeBook(SettingsText(Switches({}), "INDEX.HTM"),
                    {{"INDEX.HTM",
                      "<a id=blank target=_blank href='OTHER.HTM'>o</a>"
                      "<button id=open onclick=\"window.open('THIRD.HTM')\">w</button>"},
                     {"OTHER.HTM", "<title>Other</title>"},
                     {"THIRD.HTM", "<title>Third</title>"}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  RunScript(v.view(), "document.getElementById('blank').click(); 1");
  ASSERT_TRUE(v.WaitAddress("ebook://pages/OTHER.HTM"));
  // The button for the second half is on INDEX.HTM, which the first link has just left.
  v.pane().Navigate("ebook://pages/INDEX.HTM");
  ASSERT_TRUE(v.WaitAddress("ebook://pages/INDEX.HTM"));
  // A script's window.open with a user gesture.
  PointAtPane(v);
  const wxPoint at = v.pane().window()->GetScreenPosition();
  // Pins the button to the page's top left corner at 60 x 40, so that the click 20,20 inside the
  // pane hits it whatever the fonts and layout.
  RunScript(v.view(),
            "var b = document.getElementById('open'); b.style.position='fixed';"
            "b.style.left='0'; b.style.top='0'; b.style.width='60px'; b.style.height='40px'; 1");
  Xdo("mousemove " + std::to_string(at.x + 20) + " " + std::to_string(at.y + 20) + " click 1");
  EXPECT_TRUE(v.WaitAddress("ebook://pages/THIRD.HTM"));
}

TEST(Pane, FindDialogNeedsADocument) {
  // This book has settings but no pages, so no document is ever shown for the dialog to search.
  BookImage image(test::MakeImage({{"XSE1.ORVC", "[cInfo]\r\ntitle=x\r\n"}}));
  Viewer empty(std::move(image));
  empty.pane().ShowFindDialog();
  EXPECT_EQ(empty.webkit().findDialog(), nullptr);

  Viewer v(MakeBook(SettingsText(Switches({}), "INDEX.HTM"), {{"INDEX.HTM", "find me"}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  // The click is handed straight to the button's handler, so it depends on neither the pointer nor
  // the layout.
  wxCommandEvent click(wxEVT_BUTTON, v.w().sidePanel().search().findInPageButton().GetId());
  click.SetEventObject(&v.w().sidePanel().search().findInPageButton());
  v.w().sidePanel().search().findInPageButton().GetEventHandler()->ProcessEvent(click);
  ASSERT_NE(v.webkit().findDialog(), nullptr);
  EXPECT_TRUE(v.webkit().findDialog()->IsShown());
  v.webkit().findDialog()->Close();
  // The dialog may go away only after more events have run, so its end is waited for.
  EXPECT_TRUE(RunUntil([&] { return v.webkit().findDialog() == nullptr; }));
}

TEST(Pane, FocusGoesToTheContentsFromTheSecondDocumentOn) {
  ContentsTree toc;
  toc.AddTopLevel("One", MakeContentsRecord("INDEX.HTM"));
  toc.AddTopLevel("Two", MakeContentsRecord("TWO.HTM"));
  Viewer v(MakeBook(
      SettingsText(Switches({}), "INDEX.HTM", "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"),
      {{"INDEX.HTM", "one"}, {"TWO.HTM", "two"}, {"XTOC.ORVC", WriteContentsStream(toc)}}));
  ASSERT_TRUE(v.WaitDocuments(1));
  EXPECT_TRUE(v.w().pageLoaded());
  EXPECT_NE(wxWindow::FindFocus(), &v.w().sidePanel().contents().tree());
  // Selecting the second node opens its page; then the tree has the focus.
  wxTreeItemIdValue cookie;
  wxTreeCtrl& tree = v.w().sidePanel().contents().tree();
  // The root's first child is "One" and its next sibling "Two".
  tree.SelectItem(tree.GetNextSibling(tree.GetFirstChild(tree.GetRootItem(), cookie)));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/TWO.HTM"));
  EXPECT_TRUE(RunUntil(
      [&] { return wxWindow::FindFocus() == &v.w().sidePanel().contents().tree(); }, 5000));
}

}  // namespace
}  // namespace ebook::gui

namespace ebook::gui {
namespace {

TEST(Pane, AllPagesSearchListsPagesAndOpensThemInBothModes) {
  for (const char folder : {'0', '1'}) {
    SCOPED_TRACE(std::string("folder mode switch ") + folder);
    Viewer v(MakeBook(
        SettingsText(Switches({{DataSwitch::SearchButton, '1'}, {DataSwitch::FolderMode, folder}}),
                     "INDEX.HTM"),
        {{"INDEX.HTM", "<title>Home</title>nothing"},
         {"LIGHT.HTM", "<title> Lights </title>a lantern here"}}));
    ASSERT_TRUE(v.WaitDocuments(1));
    v.w().RunCommand(ToolbarCommand::Search);
    // Capitals against the page's "lantern" show that case is ignored. ChangeValue sends no text
    // event, so the search begins with StartSearch alone.
    v.w().sidePanel().search().queryField().ChangeValue("LANTERN");
    v.w().search().StartSearch();
    ASSERT_TRUE(RunUntil([&] { return v.w().search().searchesFinished() == 1; }));
    ASSERT_EQ(v.w().search().resultNames(), std::vector<std::string>{"LIGHT.HTM"});
    wxTreeItemIdValue cookie;
    wxTreeCtrl& tree = v.w().sidePanel().search().resultsTree();
    const wxTreeItemId first = tree.GetFirstChild(tree.GetRootItem(), cookie);
    // The spaces around the title in LIGHT.HTM are trimmed.
    EXPECT_EQ(tree.GetItemText(first), "Lights");
    tree.SelectItem(first);
    v.w().search().OpenSelectedResult();
    // In folder mode the page is a file below the book's folder. The prefix already ends in "/",
    // so the name is appended directly.
    EXPECT_TRUE(v.WaitAddress(folder == '1' ? "file://" + v.w().location().prefix() + "LIGHT.HTM"
                                            : "ebook://pages/LIGHT.HTM"));
  }
}

}  // namespace
}  // namespace ebook::gui
