// The filter above the contents tree in a real window: typing shows only the
// matching captions and their parents (also of parts not yet opened in the
// tree), Next still walks the whole contents, Escape clears the filter
// before it does anything else, and the field is reached by Tab, named for
// a screen reader and worded by the book.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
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

void Xdo(const std::string& args) {
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string Book(const std::string& page) { return "ebook://pages/" + page; }

std::string Page(const std::string& text) { return "<html><body>" + text + "</body></html>"; }

// More nodes than the tree takes whole, so most parts' sections are not in
// the control until their part opens.
BookImage FilterBook() {
  std::string outline =
      "Part one\tA.HTM\n"
      "  Sub one\tB.HTM\n"
      "  Sub two\tC.HTM\n"
      "Part two\tD.HTM\n"
      "  Lantern\tE.HTM\n";
  for (int part = 0; part < 30; ++part) {
    outline += "Volume " + std::to_string(part) + "\tFILLER.HTM\n";
    for (int i = 0; i < 100; ++i)
      outline += "  Section " + std::to_string(part) + "." + std::to_string(i) + "\tFILLER.HTM\n";
  }
  return MakeBook(
      SettingsText(Switches({{DataSwitch::NextButton, '1'}, {DataSwitch::Paging, '1'}}), "A.HTM",
                   "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"
                   "[cText]\r\ncontentsfilter=Filtrer la table\r\n"),
      {{"A.HTM", Page("a")},
       {"B.HTM", Page("b")},
       {"C.HTM", Page("c")},
       {"D.HTM", Page("d")},
       {"E.HTM", Page("e")},
       {"FILLER.HTM", Page("filler")},
       {"XTOC.ORVC", WriteContentsStream(ParseContentsOutline(outline))}});
}

// The rows the tree shows, two spaces per level: "Part one;  Sub one".
std::string Rows(const wxTreeCtrl& tree) {
  std::string out;
  for (wxTreeItemId item = tree.GetFirstVisibleItem(); item.IsOk();
       item = tree.GetNextVisible(item)) {
    int depth = 0;
    for (wxTreeItemId p = tree.GetItemParent(item); p != tree.GetRootItem();
         p = tree.GetItemParent(p))
      ++depth;
    out += (out.empty() ? "" : ";") + std::string(2 * depth, ' ') +
           tree.GetItemText(item).utf8_string();
  }
  return out;
}

bool Typed(wxTextCtrl& field, const std::string& text) {
  Xdo("type '" + text + "'");
  return RunUntil([&] { return field.GetValue() == text; }, 3000);
}

TEST(ContentsFilter, ShowsMatchesWithParentsWhileNextFollowsTheWholeContents) {
  Viewer v(FilterBook());
  ASSERT_TRUE(v.WaitAddress(Book("A.HTM")));
  MainWindow& w = v.w();
  ContentsPanel& panel = w.sidePanel().contents();
  wxTextCtrl& filter = panel.filterField();
  wxTreeCtrl& tree = panel.tree();
  ASSERT_TRUE(RunUntil([&] { return Rows(tree).rfind("Part one;Part two;Volume 0;", 0) == 0; }))
      << Rows(tree).substr(0, 200);

  // The book's words, which also name the field to a screen reader.
  EXPECT_EQ(filter.GetHint(), "Filtrer la table");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(filter.GetHandle())),
               "Filtrer la table");
  // Tab order: the field, then the tree.
  tree.SetFocus();
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &tree; }));
  Xdo("key shift+Tab");
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &filter; }));

  // The reader opens a volume before filtering.
  wxTreeItemIdValue cookie;
  wxTreeItemId volume = tree.GetFirstChild(tree.GetRootItem(), cookie);
  while (volume.IsOk() && tree.GetItemText(volume) != "Volume 0")
    volume = tree.GetNextChild(tree.GetRootItem(), cookie);
  ASSERT_TRUE(volume.IsOk());
  tree.Expand(volume);

  ASSERT_TRUE(Typed(filter, "SUB"));
  EXPECT_TRUE(RunUntil([&] { return Rows(tree) == "Part one;  Sub one;  Sub two"; }, 3000))
      << Rows(tree);
  // Down takes the keyboard on to the tree.
  Xdo("key Down");
  EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &tree; }, 3000));
  filter.SetFocus();
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &filter; }));
  // A section of a volume the tree has not opened yet.
  filter.SetValue("");
  ASSERT_TRUE(Typed(filter, "section 17.4"));
  EXPECT_TRUE(RunUntil(
      [&] {
        return Rows(tree) ==
               "Volume 17;  Section 17.4;  Section 17.40;  Section 17.41;  Section 17.42;"
               "  Section 17.43;  Section 17.44;  Section 17.45;  Section 17.46;  Section 17.47;"
               "  Section 17.48;  Section 17.49";
      },
      3000))
      << Rows(tree);
  if (const char* shot = std::getenv("EBOOK_CONTENTS_FILTER_SHOT")) {
    RunUntil([] { return false; }, 500);
    std::system((std::string("import -window root ") + shot).c_str());
  }

  // Next walks the whole contents: to the parts the filter hides as well.
  filter.SetValue("sub");
  ASSERT_TRUE(RunUntil([&] { return Rows(tree) == "Part one;  Sub one;  Sub two"; }, 3000));
  EXPECT_EQ(Selected(w), "Part one");
  const struct {
    const char* page;
    const char* node;   // selected in the model
    const char* shown;  // selected in the tree
  } steps[] = {
      {"B.HTM", "Sub one", "Sub one"},
      {"C.HTM", "Sub two", "Sub two"},
      {"D.HTM", "Part two", ""},
      {"E.HTM", "Lantern", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.page);
    w.toolbar().Button(ToolbarCommand::Next).Click();
    ASSERT_TRUE(v.WaitAddress(Book(step.page))) << v.pane().address();
    ASSERT_NE(w.contents().tree().Selected(), nullptr);
    EXPECT_EQ(w.contents().tree().Selected()->caption(), step.node);
    const wxTreeItemId item = tree.GetSelection();
    EXPECT_EQ(item.IsOk() ? tree.GetItemText(item).utf8_string() : "", step.shown);
  }
  EXPECT_EQ(Rows(tree), "Part one;  Sub one;  Sub two");

  // Escape clears the filter and shows the node of the page shown, the
  // volume still open; the next Escape is the window's again.
  filter.SetFocus();
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &filter; }));
  Xdo("key Escape");
  ASSERT_TRUE(RunUntil([&] { return filter.IsEmpty(); }, 3000));
  EXPECT_EQ(wxWindow::FindFocus(), &filter);
  EXPECT_TRUE(RunUntil(
      [&] {
        return Rows(tree).rfind("Part one;Part two;  Lantern;Volume 0;  Section 0.0;", 0) == 0;
      },
      3000))
      << Rows(tree).substr(0, 200);
  EXPECT_EQ(Selected(w), "Lantern");
  EXPECT_TRUE(tree.IsVisible(tree.GetSelection()));
  Xdo("key Escape");
  RunUntil([] { return false; }, 300);
  EXPECT_EQ(v.pane().address(), Book("E.HTM"));
  EXPECT_TRUE(w.sidePanel().contentsShown());

  // Enter opens the first match.
  ASSERT_TRUE(Typed(filter, "two"));
  Xdo("key Return");
  EXPECT_TRUE(v.WaitAddress(Book("C.HTM"))) << v.pane().address();
  EXPECT_EQ(Selected(w), "Sub two");
}

}  // namespace
}  // namespace ebook::gui
