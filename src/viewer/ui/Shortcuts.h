#pragma once
// The window's keyboard shortcuts, the same wherever the keyboard is (the
// page, the trees, the search field):
//   Alt+Left / Alt+Right   back / forward in the history of pages shown
//                          (in a book paged in contents order or as a slide
//                          show the toolbar's Back and Next do otherwise)
//   Ctrl+F                 find in the page
//   F3 / Shift+F3          next / previous match
//   Escape                 stop loading (and auto-advance); in the search
//                          field, back to the page
//   F5                     reload
//   Alt+Home               home
//   Ctrl+P                 print preview
//   Ctrl+plus / Ctrl+minus / Ctrl+0   zoom in / out / back to 100 %
//   F6 / Shift+F6          the keyboard to the next / previous part of the
//                          window (toolbar, side panel, page)
// A shortcut of a toolbar button is off while the book's settings hide that
// button (or the whole toolbar).
//
// Every shortcut is one row of one table (Shortcuts.cpp): the window's key
// handling and the buttons' tooltips are read from it, so a new shortcut is a
// new row. The page passes on letters, digits and signs and the named keys
// IsOfferedKey lists; a row with another named key (F7, say) is added there
// too, and a test holds the table to that list.

#include <optional>
#include <span>
#include <string>

#include "delivery/ui/PagePane.h"
#include "settings/BookSettings.h"
#include "viewer/ToolbarLayout.h"

namespace ebook {

enum class Shortcut {
  kNone,
  kBack,
  kNext,
  kFind,
  kFindNext,
  kFindPrevious,
  kStop,
  kReload,
  kHome,
  kPrint,
  kZoomIn,
  kZoomOut,
  kZoomReset,
  kNextArea,
  kPreviousArea,
};

// The modifiers a shortcut's key is pressed with; any other set is no match.
enum class ShortcutModifiers {
  kNone,
  kShift,
  kAlt,
  kCtrl,
  kCtrlAnyShift,  // plus and others need Shift on many layouts
};

// When a row applies beyond its key and its button.
enum class ShortcutRule {
  kAlways,
  // Named in the button's tooltip only when the book pages by its history
  // (its Back and Next do something else otherwise; the key still works).
  kNamedWhenPagingByHistory,
  // Taken only while there is something to stop; otherwise the page has the key.
  kTakenWhileBusy,
};

// What the window does for the shortcuts that run no button's command.
class ShortcutActions {
 public:
  virtual ~ShortcutActions() = default;
  virtual void HistoryBack() = 0;
  virtual void HistoryForward() = 0;
  virtual void FindInPage() = 0;
  virtual void FindNext() = 0;
  virtual void FindPrevious() = 0;
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  virtual void ZoomReset() = 0;
  // The keyboard to the next / previous part of the window.
  virtual void NextArea() = 0;
  virtual void PreviousArea() = 0;
  virtual void RunButton(ToolbarCommand command) = 0;
};

struct ShortcutRow {
  Shortcut shortcut;
  int code;  // as PaneKey spells it
  ShortcutModifiers modifiers;
  // What runs: this action, or when there is none the button's command.
  void (ShortcutActions::*action)();
  // The toolbar button the key belongs to: off while the book hides it, and
  // named in its tooltip. None for keys of no button.
  std::optional<ToolbarCommand> button;
  // How the button's tooltip names the key ("" for none), and the button's
  // name there when the book gives it no caption.
  const char* keyName;
  const char* buttonName;
  ShortcutRule rule;
};

// Every shortcut, one row each.
std::span<const ShortcutRow> ShortcutTable();

// The row `key` matches, or null.
const ShortcutRow* ShortcutRowFor(const PaneKey& key);
Shortcut ShortcutFor(const PaneKey& key);

// Runs the row's action, or its button's command.
void RunShortcut(const ShortcutRow& row, ShortcutActions& actions);

// The key that does what the button does in a book of `settings`, as its
// tooltip names it ("Alt+Left"); "" for buttons without one.
std::string KeyNameOf(ToolbarCommand command, const BookSettings& settings);

// A button's tooltip: its caption (its command's name when the book gives
// none) followed by its key, as in "Back (Alt+Left)"; "" for buttons
// without a key.
std::string ButtonTooltip(ToolbarCommand command, const std::string& caption,
                          const BookSettings& settings);

}  // namespace ebook
