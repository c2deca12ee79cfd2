#pragma once
// The window's keyboard shortcuts, the same wherever the keyboard is (the
// page, the trees, the search field):
//   Alt+Left / Alt+Right   Back / Next (what the toolbar's buttons do)
//   Ctrl+F                 find in the page
//   F3 / Shift+F3          next / previous match
//   Escape                 stop loading (and auto-advance)
//   F5                     reload
//   Alt+Home               home
//   Ctrl+P                 print preview
//   Ctrl+plus / Ctrl+minus / Ctrl+0   zoom in / out / back to 100 %
// A shortcut of a toolbar button is off while the book's settings hide that
// button (or the whole toolbar).

#include <optional>
#include <string>

#include "delivery/ui/PagePane.h"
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
};

Shortcut ShortcutFor(const PaneKey& key);

// The toolbar button whose command the shortcut runs.
std::optional<ToolbarCommand> ButtonOf(Shortcut shortcut);

// The key of a button's shortcut as its tooltip names it ("Alt+Left"); ""
// for buttons without one.
std::string KeyNameOf(ToolbarCommand command);

// A button's tooltip: its caption (its command's name when the book gives
// none) followed by its key, as in "Back (Alt+Left)"; "" for buttons
// without a key.
std::string ButtonTooltip(ToolbarCommand command, const std::string& caption);

}  // namespace ebook
