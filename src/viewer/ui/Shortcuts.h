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

#include <optional>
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

Shortcut ShortcutFor(const PaneKey& key);

// The toolbar button whose command the shortcut runs.
std::optional<ToolbarCommand> ButtonOf(Shortcut shortcut);

// The key that does what the button does in a book of `settings`, as its
// tooltip names it ("Alt+Left"); "" for buttons without one. Back and Next
// have the history keys only when the book pages by its history.
std::string KeyNameOf(ToolbarCommand command, const BookSettings& settings);

// A button's tooltip: its caption (its command's name when the book gives
// none) followed by its key, as in "Back (Alt+Left)"; "" for buttons
// without a key.
std::string ButtonTooltip(ToolbarCommand command, const std::string& caption,
                          const BookSettings& settings);

}  // namespace ebook
