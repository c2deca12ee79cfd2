// The Index page of the side panel in a real window: reached by its key and
// by the panel's buttons, filtered as the reader types (a match with the
// keywords above and below it), a keyword opened by Enter or a click, and a
// keyword's several pages offered to choose.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <string>

#include "Viewer.h"
#include "common/ui/FlatButton.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"

namespace ebook::gui {
namespace {

const char kHomeAddress[] = "ebook://pages/INDEX.HTM";

void Xdo(const std::string& args) {
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

BookImage Book(bool withIndex, const std::string& pfiles = "UseTOC=1\r\n",
               std::string index =
                   "apple\tA.HTM#core\n"
                   "fruit\n"
                   "  banana\tB.HTM\n"
                   "  cherry\tA.HTM\n"
                   "  cherry\tB.HTM#pit\n") {
  std::vector<std::pair<std::string, std::string>> entries = {
      {"INDEX.HTM", "<title>Home</title><p>home</p>"},
      {"A.HTM", "<title>Apples</title><p id=core>core</p>"},
      {"B.HTM", "<title>Bananas</title><p id=pit>pit</p>"},
      {"XTOC.ORVC", WriteContentsStream(ParseContentsOutline("Home\tINDEX.HTM\n"))}};
  if (withIndex) entries.push_back({"XIDX.ORVC", std::move(index)});
  return MakeBook(SettingsText(Switches(test::AllButtons()), "INDEX.HTM", "[PFiles]\r\n" + pfiles),
                  std::move(entries));
}

// The rows of the list as shown, two spaces per level: "fruit;  cherry".
std::string Rows(const wxTreeCtrl& list) {
  std::string out;
  for (wxTreeItemId item = list.GetFirstVisibleItem(); item.IsOk();
       item = list.GetNextVisible(item)) {
    int depth = 0;
    for (wxTreeItemId p = list.GetItemParent(item); p != list.GetRootItem();
         p = list.GetItemParent(p))
      ++depth;
    out += (out.empty() ? "" : ";") + std::string(2 * depth, ' ') +
           list.GetItemText(item).utf8_string();
  }
  return out;
}

bool WaitPage(Viewer& v, const std::string& address) {
  return RunUntil([&] { return v.pane().address() == address; });
}

TEST(IndexView, KeyFilterEnterAndChoosingAmongPages) {
  Viewer v(Book(true));
  ASSERT_TRUE(v.WaitAddress(kHomeAddress));
  SidePanel& panel = v.w().sidePanel();
  wxTextCtrl& filter = panel.index().filterField();
  wxTreeCtrl& list = panel.index().list();
  ASSERT_NE(wxWindow::FindWindowByName("pageButtons", &panel), nullptr);

  Xdo("key alt+n");
  ASSERT_TRUE(RunUntil([&] { return panel.indexShown() && wxWindow::FindFocus() == &filter; }));
  EXPECT_EQ(Rows(list), "apple;fruit;  banana;  cherry");

  // A keyword that matches keeps its sub keywords; a heading opens nothing.
  filter.SetValue("FRUIT");
  EXPECT_TRUE(RunUntil([&] { return Rows(list) == "fruit;  banana;  cherry"; }, 3000))
      << Rows(list);
  EXPECT_EQ(list.GetItemText(list.GetSelection()), "fruit");
  Xdo("key Return");
  RunUntil([] { return false; }, 300);
  EXPECT_EQ(v.pane().address(), kHomeAddress);
  filter.SetValue("");

  Xdo("type cher");
  ASSERT_TRUE(RunUntil([&] { return filter.GetValue() == "cher"; }, 3000));
  EXPECT_TRUE(RunUntil([&] { return Rows(list) == "fruit;  cherry"; }, 3000)) << Rows(list);
  EXPECT_EQ(list.GetItemText(list.GetSelection()), "cherry");

  // Two pages: listed below the keyword by their titles, the first chosen.
  Xdo("key Return");
  ASSERT_TRUE(RunUntil([&] { return Rows(list).find("Bananas") != std::string::npos; }, 3000));
  EXPECT_EQ(Rows(list), "fruit;  cherry;    \xE2\x86\x92 Apples;    \xE2\x86\x92 Bananas (#pit)");
  Xdo("key Down Return");
  EXPECT_TRUE(WaitPage(v, "ebook://pages/B.HTM#pit")) << v.pane().address();

  // Up and Down in the field move through the list.
  filter.SetFocus();
  filter.SetValue("");
  ASSERT_TRUE(RunUntil([&] { return Rows(list) == "apple;fruit;  banana;  cherry"; }, 3000));
  Xdo("key Down Down Return");
  EXPECT_TRUE(WaitPage(v, "ebook://pages/B.HTM")) << v.pane().address();
}

TEST(IndexView, ClickOpensAndTheButtonsSwitchPages) {
  Viewer v(Book(true));
  ASSERT_TRUE(v.WaitAddress(kHomeAddress));
  SidePanel& panel = v.w().sidePanel();
  v.w().toolbar().Button(ToolbarCommand::Contents).Click();
  ASSERT_TRUE(RunUntil([&] { return panel.contentsShown(); }, 3000));
  auto* indexButton = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("showIndex", &panel));
  ASSERT_NE(indexButton, nullptr);
  wxCommandEvent press(wxEVT_BUTTON, indexButton->GetId());
  press.SetEventObject(indexButton);
  indexButton->ProcessWindowEvent(press);
  ASSERT_TRUE(RunUntil([&] { return panel.indexShown() && !panel.contentsShown(); }, 3000));

  wxTreeCtrl& list = panel.index().list();
  RunUntil([] { return false; }, 300);
  wxRect rect;
  ASSERT_TRUE(list.GetBoundingRect(list.GetFirstVisibleItem(), rect, true));
  const wxPoint at =
      list.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
  Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
  EXPECT_TRUE(WaitPage(v, "ebook://pages/A.HTM#core")) << v.pane().address();
  if (const char* shot = std::getenv("EBOOK_INDEX_SHOT")) {
    RunUntil([] { return false; }, 500);
    std::system((std::string("import -window root ") + shot).c_str());
  }
}

// A large index: the rows up to the best match come with the keystroke, the
// rest follow, and the reader may type on meanwhile.
TEST(IndexView, ALargeIndexFillsWhileTheReaderTypes) {
  std::string index;
  for (int i = 0; i < 6000; ++i) index += "row " + std::to_string(i) + " b\tA.HTM\n";
  index += "b last\tB.HTM\n  below it\tB.HTM#pit\n";
  Viewer v(Book(true, "UseTOC=1\r\n", index));
  ASSERT_TRUE(v.WaitAddress(kHomeAddress));
  SidePanel& panel = v.w().sidePanel();
  wxTextCtrl& filter = panel.index().filterField();
  wxTreeCtrl& list = panel.index().list();
  Xdo("key alt+n");
  ASSERT_TRUE(RunUntil([&] { return panel.indexShown() && wxWindow::FindFocus() == &filter; }));
  EXPECT_TRUE(RunUntil([&] { return list.GetCount() == 6002; }, 10000)) << list.GetCount();

  // Every keyword; only the last begins with it: the rows above it follow,
  // in their places, and it stays in view.
  filter.SetValue("B");
  EXPECT_EQ(list.GetItemText(list.GetSelection()), "b last");
  EXPECT_LT(list.GetCount(), 6002u);
  EXPECT_TRUE(RunUntil([&] { return list.GetCount() == 6002; }, 10000)) << list.GetCount();
  const wxTreeItemId last = list.GetSelection();
  EXPECT_EQ(list.GetItemText(last), "b last");
  EXPECT_EQ(list.GetItemText(list.GetPrevSibling(last)), "row 5999 b");
  wxTreeItemIdValue cookie;
  EXPECT_EQ(list.GetItemText(list.GetFirstChild(list.GetRootItem(), cookie)), "row 0 b");
  EXPECT_TRUE(list.IsVisible(last));
  filter.SetValue("row 1");
  EXPECT_EQ(list.GetItemText(list.GetSelection()), "row 1 b");
  filter.SetValue("row");
  EXPECT_LT(list.GetCount(), 6000u);  // not all at once
  EXPECT_TRUE(RunUntil([&] { return list.GetCount() == 6000; }, 10000)) << list.GetCount();
  Xdo("key Down Return");
  EXPECT_TRUE(WaitPage(v, "ebook://pages/A.HTM")) << v.pane().address();
}

// The index is offered after the first page is asked for, when the contents
// shown at start are already there: the buttons still stand above them.
TEST(IndexView, TheButtonsStandAboveTheContentsShownAtStart) {
  Viewer v(Book(true, "UseTOC=1\r\nUseTOCauto=1\r\n"));
  ASSERT_TRUE(v.WaitAddress(kHomeAddress));
  SidePanel& panel = v.w().sidePanel();
  ASSERT_TRUE(panel.contentsShown());
  wxWindow* buttons = wxWindow::FindWindowByName("pageButtons", &panel);
  ASSERT_NE(buttons, nullptr);
  RunUntil([] { return false; }, 200);
  EXPECT_GT(buttons->GetSize().y, 0);
  EXPECT_LE(buttons->GetRect().GetBottom(), panel.contents().GetRect().GetTop());
  EXPECT_FALSE(buttons->GetRect().Intersects(panel.contents().GetRect()));
}

TEST(IndexView, TheBooksWordsForItsTitleAndHint) {
  BookImage book =
      MakeBook(SettingsText(Switches(test::AllButtons()), "INDEX.HTM",
                            "[PFiles]\r\nUseTOC=1\r\n[cText]\r\nindex=Mots cl\xC3\xA9s\r\n"
                            "filter=Tapez un mot\r\n"),
               {{"INDEX.HTM", "<p>home</p>"}, {"XIDX.ORVC", "apple\tINDEX.HTM\n"}});
  Viewer v(std::move(book));
  ASSERT_TRUE(v.WaitAddress(kHomeAddress));
  IndexPanel& index = v.w().sidePanel().index();
  auto* title = dynamic_cast<wxStaticText*>(index.GetChildren().front());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetLabel().utf8_string(), "Mots cl\xC3\xA9s");
  EXPECT_EQ(index.filterField().GetHint(), "Tapez un mot");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(index.filterField().GetHandle())),
               "Tapez un mot");
}

TEST(IndexView, ABookWithoutAnIndexHasNone) {
  Viewer v(Book(false));
  ASSERT_TRUE(v.WaitAddress(kHomeAddress));
  SidePanel& panel = v.w().sidePanel();
  Xdo("key alt+n");
  RunUntil([] { return false; }, 500);
  EXPECT_FALSE(panel.IsShown());
  EXPECT_FALSE(panel.index().hasIndex());
  EXPECT_EQ(wxWindow::FindWindowByName("pageButtons", &panel), nullptr);
}

}  // namespace
}  // namespace ebook::gui
