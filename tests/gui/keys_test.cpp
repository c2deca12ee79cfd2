// The window's keyboard shortcuts, pressed as the reader presses them (with
// the keyboard in the page, and elsewhere), against the book's input filter,
// and the keys named in the toolbar's tooltips.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>
#include <wx/fdrepdlg.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "Viewer.h"
#include "common/ui/FlatButton.h"
#include "delivery/ui/gtk/PaneKeys.h"
#include "delivery/ui/gtk/PrintPreview.h"
#include "navigation/ContentsStream.h"

namespace ebook::gui {
namespace {

const char kIndex[] =
    "<html><head><title>Index</title></head><body style='height:2000px'>"
    "<p id=word>apple pear apple plum apple</p><a id=link href='CHAPTER.HTM'>chapter</a>"
    "</body></html>";
const char kChapter[] = "<html><head><title>Chapter</title></head><body>chapter</body></html>";
const char kIndexAddress[] = "ebook://pages/INDEX.HTM";
const char kChapterAddress[] = "ebook://pages/CHAPTER.HTM";

void Xdo(const std::string& args) {
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The mouse over the page, and a click there: the keyboard is in the page.
void FocusPageByClick(Viewer& v) {
  const wxPoint at = v.pane().window()->GetScreenPosition();
  const wxSize size = v.pane().window()->GetSize();
  Xdo("mousemove " + std::to_string(at.x + size.x / 2) + " " + std::to_string(at.y + size.y - 20) +
      " click 1");
  RunUntil([] { return false; }, 200);
}

using Switch = DataSwitch;

BookImage Book(const test::SwitchSet& switches, const std::string& more = "") {
  return MakeBook(SettingsText(Switches(switches), "INDEX.HTM", more),
                  {{"INDEX.HTM", kIndex}, {"CHAPTER.HTM", kChapter}});
}

test::SwitchSet AllButtonsAndFilter(char filter) {
  test::SwitchSet on = test::AllButtons();
  on[Switch::InputFilter] = filter;
  return on;
}

// Follows the page's link as a reader would and waits for the chapter.
bool OpenChapterByLink(Viewer& v) {
  RunScript(v.view(), "document.getElementById('link').click(); 1");
  return v.WaitAddress(kChapterAddress);
}

double EngineZoom(Viewer& v) { return webkit_web_view_get_zoom_level(v.view()); }

int g_found = 0;
void CountFound(WebKitFindController*, guint, gpointer) { ++g_found; }

struct KeyCase {
  const char* what;
  const char* key;  // as xdotool names it
  bool ctrlKey;     // the input filter swallows it in the page
  std::function<void(Viewer&)> prepare;
  std::function<bool(Viewer&)> happened;
};

// Which key with which modifiers is which shortcut: the modifiers count,
// except Shift where a layout needs it for the key (plus, minus).
TEST(Keys, ModifiersDecideTheShortcut) {
  const struct {
    int code;
    bool ctrl, alt, shift;
    Shortcut expected;
  } cases[] = {
      {WXK_LEFT, false, true, false, Shortcut::kBack},
      {WXK_LEFT, true, true, false, Shortcut::kNone},
      {WXK_LEFT, false, false, false, Shortcut::kNone},
      {WXK_LEFT, false, true, true, Shortcut::kNone},
      {WXK_RIGHT, false, true, false, Shortcut::kNext},
      {WXK_HOME, false, true, false, Shortcut::kHome},
      {WXK_HOME, false, false, false, Shortcut::kNone},
      {'F', true, false, false, Shortcut::kFind},
      {'F', true, false, true, Shortcut::kNone},
      {'F', false, false, false, Shortcut::kNone},
      {WXK_F3, false, false, false, Shortcut::kFindNext},
      {WXK_F3, false, false, true, Shortcut::kFindPrevious},
      {WXK_F3, true, false, false, Shortcut::kNone},
      {WXK_ESCAPE, false, false, false, Shortcut::kStop},
      {WXK_ESCAPE, false, false, true, Shortcut::kNone},
      {WXK_F5, false, false, false, Shortcut::kReload},
      {WXK_F5, true, false, false, Shortcut::kNone},
      {'P', true, false, false, Shortcut::kPrint},
      {'P', true, true, false, Shortcut::kNone},
      {'+', true, false, true, Shortcut::kZoomIn},
      {'=', true, false, false, Shortcut::kZoomIn},
      {WXK_NUMPAD_ADD, true, false, false, Shortcut::kZoomIn},
      {'+', false, false, true, Shortcut::kNone},
      {'-', true, false, false, Shortcut::kZoomOut},
      {WXK_NUMPAD_SUBTRACT, true, false, false, Shortcut::kZoomOut},
      {'0', true, false, false, Shortcut::kZoomReset},
      {WXK_NUMPAD0, true, false, false, Shortcut::kZoomReset},
      {'0', true, true, false, Shortcut::kNone},
      {'X', true, false, false, Shortcut::kNone},
  };
  for (const auto& c : cases) {
    const PaneKey key{c.code, c.ctrl, c.alt, c.shift};
    EXPECT_EQ(ShortcutFor(key), c.expected)
        << c.code << (c.ctrl ? " ctrl" : "") << (c.alt ? " alt" : "") << (c.shift ? " shift" : "");
  }
}

// The table's own sense: every row is the one its key finds (none shadowed by
// an earlier one), the page passes its key on, and the key a tooltip names
// is the row's key.
TEST(Keys, EveryRowIsReachedByTheKeyItsTooltipNames) {
  const struct {
    const char* name;
    int code;
  } names[] = {{"Left", WXK_LEFT},  {"Right", WXK_RIGHT}, {"Home", WXK_HOME},
               {"Esc", WXK_ESCAPE}, {"F5", WXK_F5},       {"P", 'P'}};
  for (const ShortcutRow& row : ShortcutTable()) {
    SCOPED_TRACE(row.code);
    const bool shift = row.modifiers == ShortcutModifiers::kShift;
    const bool ctrl = row.modifiers == ShortcutModifiers::kCtrl ||
                      row.modifiers == ShortcutModifiers::kCtrlAnyShift;
    const bool alt = row.modifiers == ShortcutModifiers::kAlt;
    EXPECT_EQ(ShortcutRowFor(PaneKey{row.code, ctrl, alt, shift}), &row);
    EXPECT_TRUE(row.action != nullptr || row.button.has_value());
    // The page passes the key on: a letter, digit or sign, or a key it offers.
    EXPECT_TRUE((row.code > ' ' && row.code < 127) || IsOfferedKey(row.code));
    std::string named = row.keyName;
    if (named.empty()) continue;
    PaneKey key;
    for (const auto& [prefix, flag] : {std::pair{"Alt+", &key.alt}, std::pair{"Ctrl+", &key.ctrl},
                                       std::pair{"Shift+", &key.shift}}) {
      if (named.starts_with(prefix)) {
        *flag = true;
        named.erase(0, std::string(prefix).size());
      }
    }
    for (const auto& n : names)
      if (named == n.name) key.code = n.code;
    EXPECT_EQ(ShortcutRowFor(key), &row) << row.keyName;
  }
}

// The page offers the shortcuts' named keys and every letter, digit and
// sign; other named keys stay the page's.
TEST(Keys, ThePageOffersTheShortcutsKeys) {
  const struct {
    guint keyval;
    int code;
  } cases[] = {{GDK_KEY_F3, WXK_F3},        {GDK_KEY_F5, WXK_F5},        {GDK_KEY_F12, 0},
               {GDK_KEY_KP_0, WXK_NUMPAD0}, {GDK_KEY_KP_Left, WXK_LEFT}, {GDK_KEY_f, 'F'},
               {GDK_KEY_plus, '+'},         {GDK_KEY_space, 0},          {GDK_KEY_Tab, 0}};
  for (const auto& c : cases) {
    GdkEventKey event{};
    event.keyval = c.keyval;
    event.state = GDK_CONTROL_MASK;
    const PaneKey key = PaneKeyOf(&event);
    EXPECT_EQ(key.code, c.code) << c.keyval;
    EXPECT_TRUE(key.ctrl);
  }
}

TEST(Keys, ShortcutsInThePageAgainstTheInputFilter) {
  int loadsBefore = 0;
  const KeyCase cases[] = {
      {"zoom in", "ctrl+plus", true, nullptr,
       [](Viewer& v) { return v.w().zoom() == 110 && std::abs(EngineZoom(v) - 1.1) < 1e-6; }},
      {"zoom in by the = key", "ctrl+equal", true, nullptr,
       [](Viewer& v) { return v.w().zoom() == 110; }},
      {"zoom out", "ctrl+minus", true, nullptr,
       [](Viewer& v) { return v.w().zoom() == 90 && std::abs(EngineZoom(v) - 0.9) < 1e-6; }},
      {"zoom back to 100", "ctrl+0", true, [](Viewer& v) { v.w().SetZoom(150); },
       [](Viewer& v) { return v.w().zoom() == 100; }},
      {"find in page", "ctrl+f", true, nullptr,
       [](Viewer& v) { return v.webkit().findDialog() != nullptr; }},
      {"print preview", "ctrl+p", true, nullptr,
       [](Viewer& v) { return v.webkit().printPreview() != nullptr; }},
      {"back", "alt+Left", false,
       [](Viewer& v) {
         ASSERT_TRUE(OpenChapterByLink(v));
         ASSERT_TRUE(RunUntil([&] { return v.w().backAvailable(); }));
       },
       [](Viewer& v) { return v.pane().address() == kIndexAddress; }},
      {"next", "alt+Right", false,
       [](Viewer& v) {
         ASSERT_TRUE(OpenChapterByLink(v));
         v.pane().GoBack();
         ASSERT_TRUE(v.WaitAddress(kIndexAddress));
         ASSERT_TRUE(RunUntil([&] { return v.w().forwardAvailable(); }));
       },
       [](Viewer& v) { return v.pane().address() == kChapterAddress; }},
      {"home", "alt+Home", false, [](Viewer& v) { ASSERT_TRUE(OpenChapterByLink(v)); },
       [](Viewer& v) { return v.pane().address() == kIndexAddress; }},
      {"reload", "F5", false, [&](Viewer& v) { loadsBefore = v.loads(); },
       [&](Viewer& v) { return v.loads() > loadsBefore; }},
      {"next match", "F3", false,
       [](Viewer& v) {
         v.pane().MarkText("apple", nullptr);
         ASSERT_TRUE(RunUntil([] { return g_found > 0; }));
         g_found = 0;
       },
       [](Viewer&) { return g_found > 0; }},
      {"previous match", "shift+F3", false,
       [](Viewer& v) {
         v.pane().MarkText("apple", nullptr);
         ASSERT_TRUE(RunUntil([] { return g_found > 0; }));
         g_found = 0;
       },
       [](Viewer&) { return g_found > 0; }},
  };
  for (const KeyCase& c : cases) {
    for (const char filter : {'0', '1'}) {
      SCOPED_TRACE(std::string(c.what) + ", input filter " + filter);
      Viewer v(Book(AllButtonsAndFilter(filter)));
      ASSERT_TRUE(v.WaitAddress(kIndexAddress));
      g_found = 0;
      g_signal_connect(webkit_web_view_get_find_controller(v.view()), "found-text",
                       G_CALLBACK(CountFound), nullptr);
      if (c.prepare) c.prepare(v);
      if (::testing::Test::HasFatalFailure()) return;
      FocusPageByClick(v);
      Xdo("key " + std::string(c.key));
      const bool expected = !(c.ctrlKey && filter == '1');
      // What must not happen is given the time it would take.
      EXPECT_EQ(RunUntil([&] { return c.happened(v); }, expected ? 15000 : 1500), expected);
      g_signal_handlers_disconnect_by_func(webkit_web_view_get_find_controller(v.view()),
                                           reinterpret_cast<gpointer>(CountFound), nullptr);
      if (PrintPreview* preview = v.webkit().printPreview()) {
        ASSERT_TRUE(RunUntil([&] { return preview->loads() >= 1; }));
        preview->Close();
        ASSERT_TRUE(RunUntil([&] { return v.webkit().printPreview() == nullptr; }));
      }
    }
  }
}

TEST(Keys, OutsideThePageTheFilterDoesNotApplyAndCtrlWheelZooms) {
  Viewer v(Book(AllButtonsAndFilter('1')));
  ASSERT_TRUE(v.WaitAddress(kIndexAddress));
  // The keyboard in the search field: the page's filter has no say there.
  FocusPageByClick(v);
  v.w().RunCommand(ToolbarCommand::Search);
  v.w().search().queryField().SetFocus();
  RunUntil([] { return false; }, 200);
  Xdo("key ctrl+plus");
  EXPECT_TRUE(RunUntil([&] { return v.w().zoom() == 110; }, 15000));
  // The wheel with Ctrl over the page zooms, filter or not; a notch a step.
  const wxPoint at = v.pane().window()->GetScreenPosition() + wxPoint(40, 40);
  Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
  Xdo("keydown ctrl click 4 keyup ctrl");
  EXPECT_TRUE(RunUntil([&] { return v.w().zoom() == 125; }, 15000)) << v.w().zoom();
  Xdo("keydown ctrl click 5 click 5 click 5 keyup ctrl");
  EXPECT_TRUE(RunUntil([&] { return v.w().zoom() == 90; }, 15000)) << v.w().zoom();
  EXPECT_NEAR(EngineZoom(v), 0.9, 1e-6);
}

// The keyboard in the contents tree: the tree's own keys (arrows, Home)
// stay the tree's, the shortcuts are the window's.
TEST(Keys, ShortcutsInTheContentsTree) {
  ContentsTree toc;
  toc.AddTopLevel("Index", MakeContentsRecord("INDEX.HTM"));
  toc.AddTopLevel("Chapter", MakeContentsRecord("CHAPTER.HTM"));
  Viewer v(MakeBook(
      SettingsText(Switches(AllButtonsAndFilter('1')), "INDEX.HTM",
                   "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"),
      {{"INDEX.HTM", kIndex}, {"CHAPTER.HTM", kChapter}, {"XTOC.ORVC", WriteContentsStream(toc)}}));
  ASSERT_TRUE(v.WaitAddress(kIndexAddress));
  ASSERT_TRUE(OpenChapterByLink(v));
  wxTreeCtrl& tree = v.w().sidePanel().contents().tree();
  tree.SetFocus();
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &tree; }, 3000));
  Xdo("key ctrl+minus");
  EXPECT_TRUE(RunUntil([&] { return v.w().zoom() == 90; }, 15000));
  tree.SetFocus();
  Xdo("key alt+Left");
  EXPECT_TRUE(v.WaitAddress(kIndexAddress));
  tree.SetFocus();
  RunUntil([] { return false; }, 200);
  Xdo("key alt+Right");
  EXPECT_TRUE(v.WaitAddress(kChapterAddress));
}

TEST(Keys, FindOpensWithTheSelectionAndEscapeLeavesIt) {
  Viewer v(Book(AllButtonsAndFilter('0')));
  ASSERT_TRUE(v.WaitAddress(kIndexAddress));
  FocusPageByClick(v);
  RunScript(v.view(),
            "var r = document.createRange(); var t = document.getElementById('word').firstChild;"
            "r.setStart(t, 6); r.setEnd(t, 10); getSelection().removeAllRanges();"
            "getSelection().addRange(r); 1");
  Xdo("key ctrl+f");
  ASSERT_TRUE(RunUntil([&] { return v.webkit().findDialog() != nullptr; }));
  wxTextCtrl* field = nullptr;
  for (wxWindow* child : v.webkit().findDialog()->GetChildren())
    if (!field) field = dynamic_cast<wxTextCtrl*>(child);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetValue(), "pear");
  // Escape in the find field leaves it for the page.
  RunUntil([&] { return wxWindow::FindFocus() == field; }, 3000);
  Xdo("key Escape");
  EXPECT_TRUE(RunUntil([&] { return v.webkit().findDialog() == nullptr; }));
}

// The Search button gives the search field the keyboard; Escape there goes
// back to the page, also with nothing to stop.
TEST(Keys, SearchFieldTakesTheKeyboardAndEscapeLeavesIt) {
  Viewer v(Book(AllButtonsAndFilter('1')));
  ASSERT_TRUE(v.WaitAddress(kIndexAddress));
  FocusPageByClick(v);
  v.w().toolbar().Button(ToolbarCommand::Search).Click();
  wxTextCtrl& field = v.w().search().queryField();
  ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &field; }, 3000));
  Xdo("type apple");
  EXPECT_TRUE(RunUntil([&] { return field.GetValue() == "apple"; }, 3000));
  Xdo("key Escape");
  EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() != &field; }, 3000));
  // The keyboard is in the page again: Ctrl keys there meet the filter.
  Xdo("key ctrl+minus");
  EXPECT_FALSE(RunUntil([&] { return v.w().zoom() != 100; }, 1500));
  Xdo("key alt+Home");
  EXPECT_TRUE(v.WaitDocuments(2));
}

TEST(Keys, KeysOfHiddenButtonsAreOffAndTooltipsNameTheKeys) {
  {
    // Back hidden: Alt+Left does nothing, Alt+Home (shown) works.
    Viewer v(Book({{Switch::NextButton, '1'}, {Switch::HomeButton, '1'}}));
    ASSERT_TRUE(v.WaitAddress(kIndexAddress));
    ASSERT_TRUE(OpenChapterByLink(v));
    FocusPageByClick(v);
    Xdo("key alt+Left");
    EXPECT_FALSE(RunUntil([&] { return v.pane().address() == kIndexAddress; }, 1500));
    Xdo("key alt+Home");
    EXPECT_TRUE(v.WaitAddress(kIndexAddress));
  }
  {
    // No toolbar: no button keys at all; zoom keys stay.
    auto on = AllButtonsAndFilter('0');
    on[Switch::ToolbarHidden] = '1';
    Viewer v(Book(on));
    ASSERT_TRUE(v.WaitAddress(kIndexAddress));
    ASSERT_TRUE(OpenChapterByLink(v));
    FocusPageByClick(v);
    Xdo("key alt+Home");
    EXPECT_FALSE(RunUntil([&] { return v.pane().address() == kIndexAddress; }, 1500));
    Xdo("key ctrl+minus");
    EXPECT_TRUE(RunUntil([&] { return v.w().zoom() == 90; }));
  }
  Viewer v(Book(AllButtonsAndFilter('0'),
                "[cTool]\r\nBL1=Zur\xC3\xBC"
                "ck\r\nBL4=\r\n"));
  const struct {
    ToolbarCommand command;
    const char* tooltip;
  } tips[] = {
      {ToolbarCommand::Back,
       "Zur\xC3\xBC"
       "ck (Alt+Left)"},
      {ToolbarCommand::Next, "Next (Alt+Right)"},
      {ToolbarCommand::Stop, "Stop (Esc)"},
      {ToolbarCommand::Reload, "Reload (F5)"},
      {ToolbarCommand::Home, "Home (Alt+Home)"},
      {ToolbarCommand::Print, "Print (Ctrl+P)"},
      {ToolbarCommand::About, ""},
  };
  for (const auto& t : tips)
    EXPECT_EQ(v.w().toolbar().Button(t.command).GetToolTipText().utf8_string(), t.tooltip);
}

// Escape stops what runs: here auto-advance, with the filter on or off (it is
// no Ctrl key); with nothing to stop, the page keeps its Escape.
TEST(Keys, EscapeStopsAutoAdvance) {
  for (const char filter : {'0', '1'}) {
    SCOPED_TRACE(std::string("input filter ") + filter);
    Viewer v(
        Book({{Switch::StopButton, '1'}, {Switch::InputFilter, filter}, {Switch::AutoAdvance, '1'}},
             "[cNav]\r\ninterval=600\r\n"));
    ASSERT_TRUE(v.WaitAddress(kIndexAddress));
    ASSERT_TRUE(v.w().autoAdvanceRunning());
    FocusPageByClick(v);
    Xdo("key Escape");
    EXPECT_TRUE(RunUntil([&] { return !v.w().autoAdvanceRunning(); }, 15000));
  }
}

// Alt+Left and Alt+Right go through the history of pages shown, as in a web
// browser, also where the toolbar's Back and Next walk the contents: from
// the third page reached straight from the first, the contents would lead
// to the second. The buttons' tooltips then name no key.
TEST(Keys, HistoryKeysInContentsOrder) {
  ContentsTree toc;
  toc.AddTopLevel("Index", MakeContentsRecord("INDEX.HTM"));
  toc.AddTopLevel("Chapter", MakeContentsRecord("CHAPTER.HTM"));
  toc.AddTopLevel("Third", MakeContentsRecord("THIRD.HTM"));
  Viewer v(MakeBook(
      SettingsText(
          Switches({{Switch::BackButton, '1'}, {Switch::NextButton, '1'}, {Switch::Paging, '1'}}),
          "INDEX.HTM", "[PFiles]\r\nUseTOC=1\r\n"),
      {{"INDEX.HTM", kIndex},
       {"CHAPTER.HTM", kChapter},
       {"THIRD.HTM", "<html><body>third</body></html>"},
       {"XTOC.ORVC", WriteContentsStream(toc)}}));
  ASSERT_TRUE(v.WaitAddress(kIndexAddress));
  v.pane().Navigate("ebook://pages/THIRD.HTM");
  ASSERT_TRUE(v.WaitAddress("ebook://pages/THIRD.HTM"));
  FocusPageByClick(v);
  Xdo("key alt+Left");
  EXPECT_TRUE(v.WaitAddress(kIndexAddress));
  FocusPageByClick(v);
  Xdo("key alt+Right");
  EXPECT_TRUE(v.WaitAddress("ebook://pages/THIRD.HTM"));
  // The toolbar's Back still walks the contents: from Third to Chapter.
  v.w().RunCommand(ToolbarCommand::Back);
  EXPECT_TRUE(v.WaitAddress(kChapterAddress));
  EXPECT_EQ(v.w().toolbar().Button(ToolbarCommand::Back).GetToolTipText(), "");
  EXPECT_EQ(v.w().toolbar().Button(ToolbarCommand::Next).GetToolTipText(), "");
}

}  // namespace
}  // namespace ebook::gui
