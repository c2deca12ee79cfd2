/*
 * Looks keys up in one constant table, which decides both what a key does and which key a button's
 * tooltip names. A pressed key goes through ShortcutRowFor to a row, and the caller hands that row
 * to RunShortcut, which calls back into the window through ShortcutActions. In the other
 * direction, ButtonTooltip asks KeyNameOf for the key of a toolbar command. Nothing here changes
 * state; whether a button is hidden or there is anything to stop is for the caller to check before
 * running the row.
 */
#include "viewer/ui/Shortcuts.h"

#include <wx/defs.h>

namespace ebook {

namespace {

using Mods = ShortcutModifiers;
using Rule = ShortcutRule;
using Act = ShortcutActions;
using Cmd = ToolbarCommand;

// One row per key; a shortcut with several keys has a row for each, and the
// first row of a button names its key in the tooltip.
const ShortcutRow kShortcuts[] = {
    {Shortcut::kBack, WXK_LEFT, Mods::kAlt, &Act::HistoryBack, Cmd::Back, "Alt+Left", "Back",
     Rule::kNamedWhenPagingByHistory},
    {Shortcut::kNext, WXK_RIGHT, Mods::kAlt, &Act::HistoryForward, Cmd::Next, "Alt+Right", "Next",
     Rule::kNamedWhenPagingByHistory},
    {Shortcut::kStop, WXK_ESCAPE, Mods::kNone, nullptr, Cmd::Stop, "Esc", "Stop",
     Rule::kTakenWhileBusy},
    {Shortcut::kReload, WXK_F5, Mods::kNone, nullptr, Cmd::Reload, "F5", "Reload", Rule::kAlways},
    {Shortcut::kHome, WXK_HOME, Mods::kAlt, nullptr, Cmd::Home, "Alt+Home", "Home", Rule::kAlways},
    {Shortcut::kPrint, 'P', Mods::kCtrl, nullptr, Cmd::Print, "Ctrl+P", "Print", Rule::kAlways},
    {Shortcut::kFind, 'F', Mods::kCtrl, &Act::FindInPage, std::nullopt, "", "", Rule::kAlways},
    {Shortcut::kFindNext, WXK_F3, Mods::kNone, &Act::FindNext, std::nullopt, "", "", Rule::kAlways},
    {Shortcut::kFindPrevious, WXK_F3, Mods::kShift, &Act::FindPrevious, std::nullopt, "", "",
     Rule::kAlways},
    {Shortcut::kZoomIn, '+', Mods::kCtrlAnyShift, &Act::ZoomIn, std::nullopt, "", "",
     Rule::kAlways},
    {Shortcut::kZoomIn, '=', Mods::kCtrlAnyShift, &Act::ZoomIn, std::nullopt, "", "",
     Rule::kAlways},
    {Shortcut::kZoomIn, WXK_NUMPAD_ADD, Mods::kCtrlAnyShift, &Act::ZoomIn, std::nullopt, "", "",
     Rule::kAlways},
    {Shortcut::kZoomOut, '-', Mods::kCtrlAnyShift, &Act::ZoomOut, std::nullopt, "", "",
     Rule::kAlways},
    {Shortcut::kZoomOut, WXK_NUMPAD_SUBTRACT, Mods::kCtrlAnyShift, &Act::ZoomOut, std::nullopt, "",
     "", Rule::kAlways},
    {Shortcut::kZoomReset, '0', Mods::kCtrl, &Act::ZoomReset, std::nullopt, "", "", Rule::kAlways},
    {Shortcut::kZoomReset, WXK_NUMPAD0, Mods::kCtrl, &Act::ZoomReset, std::nullopt, "", "",
     Rule::kAlways},
    {Shortcut::kNextArea, WXK_F6, Mods::kNone, &Act::NextArea, std::nullopt, "", "", Rule::kAlways},
    {Shortcut::kPreviousArea, WXK_F6, Mods::kShift, &Act::PreviousArea, std::nullopt, "", "",
     Rule::kAlways},
};

// Modifiers must match exactly, so Ctrl+Alt+P does not print and Shift+F3 finds a different row
// from F3.
bool Matches(ShortcutModifiers modifiers, const PaneKey& k) {
  switch (modifiers) {
    case Mods::kNone:
      return !k.ctrl && !k.alt && !k.shift;
    case Mods::kShift:
      return !k.ctrl && !k.alt && k.shift;
    case Mods::kAlt:
      return k.alt && !k.ctrl && !k.shift;
    case Mods::kCtrl:
      return k.ctrl && !k.alt && !k.shift;
    case Mods::kCtrlAnyShift:
      // Shift is ignored because many keyboard layouts need it to type '+', so Ctrl+'+' zooms in
      // with or without it.
      return k.ctrl && !k.alt;
  }
  return false;
}

// The row that names `command`'s key in its tooltip, or null.
const ShortcutRow* NamingRow(ToolbarCommand command) {
  for (const ShortcutRow& row : kShortcuts)
    if (row.button == command && *row.keyName != '\0') return &row;
  return nullptr;
}

}  // namespace

std::span<const ShortcutRow> ShortcutTable() { return kShortcuts; }

// The first matching row wins. The pointer refers to the static table, so it stays valid when the
// caller runs the row later.
const ShortcutRow* ShortcutRowFor(const PaneKey& key) {
  if (key.code == 0) return nullptr;
  for (const ShortcutRow& row : kShortcuts)
    if (row.code == key.code && Matches(row.modifiers, key)) return &row;
  return nullptr;
}

Shortcut ShortcutFor(const PaneKey& key) {
  const ShortcutRow* row = ShortcutRowFor(key);
  return row ? row->shortcut : Shortcut::kNone;
}

void RunShortcut(const ShortcutRow& row, ShortcutActions& actions) {
  // The action goes before the button: Alt+Left has both, and walks the page history even where
  // the Back button steps through the contents.
  if (row.action) return (actions.*row.action)();
  if (row.button) actions.RunButton(*row.button);
}

std::string KeyNameOf(ToolbarCommand command, const BookSettings& settings) {
  const ShortcutRow* row = NamingRow(command);
  if (!row) return "";
  // In other paging modes the Back and Next buttons do something else than Alt+Left and Alt+Right,
  // so naming those keys would mislead.
  const bool pagesByHistory = settings.HistoryPaging() && !settings.AutoAdvance();
  if (row->rule == Rule::kNamedWhenPagingByHistory && !pagesByHistory) return "";
  return row->keyName;
}

std::string ButtonTooltip(ToolbarCommand command, const std::string& caption,
                          const BookSettings& settings) {
  const std::string key = KeyNameOf(command, settings);
  if (key.empty()) return "";
  // Blanks and control characters are trimmed from both ends, so " Print " gives "Print (Ctrl+P)".
  // The unsigned cast keeps bytes above 127, as in UTF-8 letters, from counting as negative and
  // being cut.
  std::string name = caption;
  while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.pop_back();
  while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.erase(0, 1);
  // NamingRow cannot be null here, since a key name that is not empty came from its row.
  if (name.empty()) name = NamingRow(command)->buttonName;
  return name + " (" + key + ")";
}

}  // namespace ebook
