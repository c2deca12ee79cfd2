// What a screen reader and a reader with only a keyboard get from the
// window: the roles, names and states the accessibility layer (ATK) reads
// of the toolbar's buttons, the logo and the close buttons, and the keys
// that move the keyboard through the window and press a button.

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Viewer.h"
#include "common/ui/FlatButton.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"
#include "viewer/ui/AboutBox.h"
#include "viewer/ui/LogoImage.h"

namespace ebook::gui {
namespace {

const char kIndex[] = "<html><head><title>Index</title></head><body>index</body></html>";

BookImage Book(const test::SwitchSet& switches, const std::string& more) {
  return MakeBook(SettingsText(Switches(switches), "INDEX.HTM", more), {{"INDEX.HTM", kIndex}});
}

struct Read {
  AtkRole role = ATK_ROLE_INVALID;
  std::string name;
  std::string description;
  bool enabled = false;
  bool focusable = false;
};

std::string Text(const char* text) { return text ? text : ""; }

Read ReadAccessible(AtkObject* object) {
  Read read;
  read.role = atk_object_get_role(object);
  read.name = Text(atk_object_get_name(object));
  read.description = Text(atk_object_get_description(object));
  AtkStateSet* states = atk_object_ref_state_set(object);
  read.enabled = atk_state_set_contains_state(states, ATK_STATE_ENABLED);
  read.focusable = atk_state_set_contains_state(states, ATK_STATE_FOCUSABLE);
  g_object_unref(states);
  return read;
}

Read ReadAccessible(wxWindow& control) {
  return ReadAccessible(gtk_widget_get_accessible(control.GetHandle()));
}

// Every object under `object` (the page's own tree lives in the engine's
// process and is not walked).
void Walk(AtkObject* object, const std::function<void(AtkObject*)>& visit, int depth = 0) {
  visit(object);
  if (depth > 30) return;
  const int count = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (!child) continue;
    Walk(child, visit, depth + 1);
    g_object_unref(child);
  }
}

void Xdo(const std::string& args) {
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The first object under `object` with `role` and `name`.
AtkObject* Find(AtkObject* object, AtkRole role, const std::string& name) {
  AtkObject* found = nullptr;
  Walk(object, [&](AtkObject* o) {
    if (!found && atk_object_get_role(o) == role && Text(atk_object_get_name(o)) == name) found = o;
  });
  return found;
}

std::vector<std::string> ChildNames(AtkObject* object) {
  std::vector<std::string> names;
  for (int i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    names.push_back(Text(atk_object_get_name(child)));
    g_object_unref(child);
  }
  return names;
}

bool HasState(AtkObject* object, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool has = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return has;
}

// The child of `parent` named `name` (a reference the tree keeps).
AtkObject* Child(AtkObject* parent, const std::string& name) {
  for (int i = 0; i < atk_object_get_n_accessible_children(parent); ++i) {
    AtkObject* child = atk_object_ref_accessible_child(parent, i);
    g_object_unref(child);
    if (Text(atk_object_get_name(child)) == name) return child;
  }
  return nullptr;
}

bool FocusIn(wxWindow& part) {
  return RunUntil(
      [&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == &part || part.IsDescendant(focus));
      },
      5000);
}

TEST(Accessibility, ButtonsReadAsNamedPushButtons) {
  Viewer v(Book(test::AllButtons(),
                "[cTool]\r\nBL1=Zur\xC3\xBC"
                "ck\r\nBL10= Contents \r\nBL7=Print\r\nlogoURL=https://example.org/\r\n"
                "[search]\r\n5=Schlie\xC3\x9F"
                "en\r\n"));
  ASSERT_TRUE(v.WaitDocuments());
  Toolbar& toolbar = v.w().toolbar();
  // A caption names its button (trimmed); without one, the command does.
  const struct {
    ToolbarCommand command;
    const char* name;
    const char* description;  // the tooltip
  } cases[] = {
      {ToolbarCommand::Back,
       "Zur\xC3\xBC"
       "ck",
       "Zur\xC3\xBC"
       "ck (Alt+Left)"},
      {ToolbarCommand::Next, "Next", "Next (Alt+Right)"},
      {ToolbarCommand::Contents, "Contents", ""},
      {ToolbarCommand::Print, "Print", "Print (Ctrl+P)"},
      {ToolbarCommand::Reload, "Reload", "Reload (F5)"},
      {ToolbarCommand::Exit, "Exit", ""},
  };
  for (const auto& c : cases) {
    const Read read = ReadAccessible(toolbar.Button(c.command));
    EXPECT_EQ(read.role, ATK_ROLE_PUSH_BUTTON) << c.name;
    EXPECT_EQ(read.name, c.name);
    EXPECT_EQ(read.description, c.description) << c.name;
    EXPECT_TRUE(read.enabled) << c.name;
    EXPECT_TRUE(read.focusable) << c.name;
  }
  // A disabled button reads so.
  toolbar.Button(ToolbarCommand::Stop).Disable();
  EXPECT_FALSE(ReadAccessible(toolbar.Button(ToolbarCommand::Stop)).enabled);
  toolbar.Button(ToolbarCommand::Stop).Enable();

  // The logo is a link named by its address.
  const Read logo = ReadAccessible(toolbar.logo());
  EXPECT_EQ(logo.role, ATK_ROLE_LINK);
  EXPECT_EQ(logo.name, "https://example.org/");

  // Both "X" are named by the book's close text; the contents' tooltip
  // stays "Close".
  SidePanel& side = v.w().sidePanel();
  for (FlatButton* close : {&side.search().closeButton(), &side.contents().closeButton()}) {
    const Read read = ReadAccessible(*close);
    EXPECT_EQ(read.role, ATK_ROLE_PUSH_BUTTON);
    EXPECT_EQ(read.name,
              "Schlie\xC3\x9F"
              "en");
  }
  EXPECT_EQ(ReadAccessible(side.contents().closeButton()).description, "Close");

  // No button anywhere in the window is nameless, and all ten are there.
  toolbar.Button(ToolbarCommand::Search).Click();
  int buttons = 0;
  Walk(gtk_widget_get_accessible(v.w().GetHandle()), [&](AtkObject* object) {
    const Read read = ReadAccessible(object);
    if (read.role != ATK_ROLE_PUSH_BUTTON) return;
    ++buttons;
    EXPECT_FALSE(read.name.empty()) << "a nameless " << G_OBJECT_TYPE_NAME(object);
  });
  EXPECT_GE(buttons, 10 + 2);
}

// The About box reads as a dialog named by its caption of the moment.
TEST(Accessibility, AboutBoxReadsAsADialog) {
  Viewer v(Book(test::AllButtons(), "[cTool]\r\nBL8=Info\r\n"));
  AboutBox about(v.get());
  v.w().SetAboutBox(&about);
  wxTheApp->CallAfter([&about] {
    const Read read = ReadAccessible(gtk_widget_get_accessible(about.GetHandle()));
    EXPECT_EQ(read.role, ATK_ROLE_DIALOG);
    EXPECT_EQ(read.name, "Info");
    about.EndModal(wxID_CANCEL);
  });
  v.w().toolbar().Button(ToolbarCommand::About).Click();
  v.w().SetAboutBox(nullptr);
}

TEST(Accessibility, LogoWithoutAddressIsAPictureAndTakesNoKeyboard) {
  Viewer v(Book(test::AllButtons(), ""));
  ASSERT_TRUE(v.WaitDocuments());
  const Read logo = ReadAccessible(v.w().toolbar().logo());
  EXPECT_EQ(logo.role, ATK_ROLE_IMAGE);
  EXPECT_FALSE(v.w().toolbar().logo().AcceptsFocus());
}

// The contents and the search results read as trees of their captions,
// with the selection and the expanded state as the window shows them.
TEST(Accessibility, ContentsAndResultsReadAsTrees) {
  const std::string outline = "Cover\tA.HTM\nChapter\tB.HTM\n  Section\tC.HTM\nEnd\tD.HTM\n";
  const auto page = [](const std::string& word) {
    return "<html><body>" + word + " lantern</body></html>";
  };
  Viewer v(MakeBook(SettingsText(Switches(test::AllButtons()), "A.HTM",
                                 "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"),
                    {{"A.HTM", page("a")},
                     {"B.HTM", page("b")},
                     {"C.HTM", page("c")},
                     {"D.HTM", page("d")},
                     {"XTOC.ORVC", WriteContentsStream(ParseContentsOutline(outline))}}));
  ASSERT_TRUE(v.WaitDocuments());
  MainWindow& w = v.w();
  AtkObject* window = gtk_widget_get_accessible(w.GetHandle());
  AtkObject* tree = Find(window, ATK_ROLE_TREE, "Table of Contents");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"Cover", "Chapter", "End"}));
  AtkObject* chapter = Child(tree, "Chapter");
  ASSERT_NE(chapter, nullptr);
  EXPECT_EQ(atk_object_get_role(chapter), ATK_ROLE_TREE_ITEM);
  EXPECT_EQ(ChildNames(chapter), std::vector<std::string>{"Section"});
  EXPECT_EQ(atk_object_get_parent(chapter), tree);
  EXPECT_TRUE(HasState(chapter, ATK_STATE_EXPANDABLE));
  EXPECT_FALSE(HasState(Child(tree, "End"), ATK_STATE_EXPANDABLE));

  // Expanding and collapsing in the control shows.
  wxTreeCtrl& control = w.sidePanel().contents().tree();
  wxTreeItemIdValue cookie;
  const wxTreeItemId chapterItem =
      control.GetNextSibling(control.GetFirstChild(control.GetRootItem(), cookie));
  for (bool expanded : {true, false, true}) {
    expanded ? control.Expand(chapterItem) : control.Collapse(chapterItem);
    EXPECT_EQ(HasState(chapter, ATK_STATE_EXPANDED), expanded);
    EXPECT_EQ(HasState(chapter, ATK_STATE_COLLAPSED), !expanded);
  }

  // The page shown is the one selected.
  ASSERT_TRUE(RunUntil([&] { return HasState(Child(tree, "Cover"), ATK_STATE_SELECTED); }));
  EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(tree)), 1);
  // Choosing through the layer opens the page as a click does.
  ASSERT_TRUE(atk_selection_add_selection(ATK_SELECTION(tree), 2));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/D.HTM"));
  EXPECT_TRUE(HasState(Child(tree, "End"), ATK_STATE_SELECTED));
  EXPECT_FALSE(HasState(Child(tree, "Cover"), ATK_STATE_SELECTED));
  AtkObject* selected = atk_selection_ref_selection(ATK_SELECTION(tree), 0);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(Text(atk_object_get_name(selected)), "End");
  g_object_unref(selected);

  // The results: one item per page found, named as the control shows it.
  w.RunCommand(ToolbarCommand::Search);
  SearchPanel& search = w.sidePanel().search();
  search.queryField().ChangeValue("lantern");
  search.StartSearch();
  ASSERT_TRUE(RunUntil([&] { return search.searchesFinished() == 1; }));
  AtkObject* results = Find(window, ATK_ROLE_TREE, "Search results:");
  ASSERT_NE(results, nullptr);
  std::vector<std::string> shown;
  for (wxTreeItemId item =
           search.resultsTree().GetFirstChild(search.resultsTree().GetRootItem(), cookie);
       item.IsOk();
       item = search.resultsTree().GetNextChild(search.resultsTree().GetRootItem(), cookie))
    shown.push_back(search.resultsTree().GetItemText(item).utf8_string());
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(ChildNames(results), shown);
  // A second search drops the first's items: the old objects are defunct.
  AtkObject* first = atk_object_ref_accessible_child(results, 0);
  search.queryField().ChangeValue("d lantern");
  search.StartSearch();
  ASSERT_TRUE(RunUntil([&] { return search.searchesFinished() == 2; }));
  EXPECT_TRUE(HasState(first, ATK_STATE_DEFUNCT));
  EXPECT_EQ(atk_object_get_n_accessible_children(first), 0);
  g_object_unref(first);
  EXPECT_EQ(atk_object_get_n_accessible_children(results), 1);
}

// Tab goes through the window's parts in the order they stand: a toolbar
// at the bottom comes after the side panel and the page.
TEST(Accessibility, TabOrderFollowsWhereTheToolbarStands) {
  for (char bottom : {'0', '1'}) {
    test::SwitchSet on = test::AllButtons();
    on[DataSwitch::ToolbarAtBottom] = bottom;
    Viewer v(Book(on, ""));
    const wxWindowList& parts = v.w().GetChildren();
    const int toolbar = parts.IndexOf(&v.w().toolbar());
    const int rest = parts.IndexOf(v.w().sidePanel().GetParent());
    EXPECT_EQ(toolbar > rest, bottom == '1') << bottom;
  }
}

// F6 goes round the toolbar, the side panel (while shown) and the page;
// Tab goes from button to button; Enter and Space press the focused button.
TEST(Accessibility, KeyboardReachesTheToolbarAndPressesItsButtons) {
  Viewer v(Book(test::AllButtons(), ""));
  ASSERT_TRUE(v.WaitDocuments());
  MainWindow& w = v.w();
  Toolbar& toolbar = w.toolbar();
  w.Raise();
  RunUntil([] { return false; }, 300);

  Xdo("key F6");
  ASSERT_TRUE(FocusIn(toolbar));
  EXPECT_EQ(wxWindow::FindFocus(), &toolbar.Button(ToolbarCommand::Back));
  Xdo("key Tab");
  EXPECT_TRUE(RunUntil(
      [&] { return wxWindow::FindFocus() == &toolbar.Button(ToolbarCommand::Next); }, 5000));
  Xdo("key shift+Tab");
  EXPECT_TRUE(RunUntil(
      [&] { return wxWindow::FindFocus() == &toolbar.Button(ToolbarCommand::Back); }, 5000));

  // Enter on Contents opens the contents; F6 from the toolbar goes there.
  toolbar.Button(ToolbarCommand::Contents).SetFocus();
  Xdo("key Return");
  ASSERT_TRUE(RunUntil([&] { return w.sidePanel().contentsShown(); }, 5000));
  toolbar.Button(ToolbarCommand::Contents).SetFocus();
  Xdo("key F6");
  EXPECT_TRUE(FocusIn(w.sidePanel()));
  EXPECT_EQ(wxWindow::FindFocus(), &w.sidePanel().contents().tree());
  // Then the page, then round to the toolbar; Shift+F6 goes back.
  Xdo("key F6");
  EXPECT_TRUE(RunUntil([&] { return gtk_widget_has_focus(GTK_WIDGET(v.view())); }, 5000));
  Xdo("key F6");
  EXPECT_TRUE(FocusIn(toolbar));
  Xdo("key shift+F6");
  EXPECT_TRUE(RunUntil([&] { return gtk_widget_has_focus(GTK_WIDGET(v.view())); }, 5000));

  // Space on Search opens the search and gives its field the keyboard.
  toolbar.Button(ToolbarCommand::Search).SetFocus();
  Xdo("key space");
  EXPECT_TRUE(RunUntil(
      [&] {
        return w.sidePanel().searchShown() &&
               wxWindow::FindFocus() == &w.sidePanel().search().queryField();
      },
      5000));

  // Enter on its "X" closes the panel, and the page takes the keyboard.
  w.sidePanel().search().closeButton().SetFocus();
  Xdo("key Return");
  EXPECT_TRUE(RunUntil(
      [&] { return !w.sidePanel().IsShown() && gtk_widget_has_focus(GTK_WIDGET(v.view())); },
      5000));
}

}  // namespace
}  // namespace ebook::gui
