#include "viewer/ui/Shortcuts.h"

#include <wx/defs.h>

namespace ebook {

namespace {

bool Plain(const PaneKey& k) { return !k.ctrl && !k.alt; }
bool AltOnly(const PaneKey& k) { return k.alt && !k.ctrl && !k.shift; }
bool CtrlOnly(const PaneKey& k) { return k.ctrl && !k.alt && !k.shift; }
// Plus and some others need Shift on many layouts: Shift does not matter.
bool CtrlAnyShift(const PaneKey& k) { return k.ctrl && !k.alt; }

}  // namespace

Shortcut ShortcutFor(const PaneKey& k) {
  switch (k.code) {
    case WXK_LEFT:
      return AltOnly(k) ? Shortcut::kBack : Shortcut::kNone;
    case WXK_RIGHT:
      return AltOnly(k) ? Shortcut::kNext : Shortcut::kNone;
    case WXK_HOME:
      return AltOnly(k) ? Shortcut::kHome : Shortcut::kNone;
    case 'F':
      return CtrlOnly(k) ? Shortcut::kFind : Shortcut::kNone;
    case 'P':
      return CtrlOnly(k) ? Shortcut::kPrint : Shortcut::kNone;
    case WXK_F3:
      if (!Plain(k)) return Shortcut::kNone;
      return k.shift ? Shortcut::kFindPrevious : Shortcut::kFindNext;
    case WXK_ESCAPE:
      return Plain(k) && !k.shift ? Shortcut::kStop : Shortcut::kNone;
    case WXK_F5:
      return Plain(k) && !k.shift ? Shortcut::kReload : Shortcut::kNone;
    case WXK_F6:
      if (!Plain(k)) return Shortcut::kNone;
      return k.shift ? Shortcut::kPreviousArea : Shortcut::kNextArea;
    case '+':
    case '=':
    case WXK_NUMPAD_ADD:
      return CtrlAnyShift(k) ? Shortcut::kZoomIn : Shortcut::kNone;
    case '-':
    case WXK_NUMPAD_SUBTRACT:
      return CtrlAnyShift(k) ? Shortcut::kZoomOut : Shortcut::kNone;
    case '0':
    case WXK_NUMPAD0:
      return CtrlOnly(k) ? Shortcut::kZoomReset : Shortcut::kNone;
    default:
      return Shortcut::kNone;
  }
}

std::optional<ToolbarCommand> ButtonOf(Shortcut shortcut) {
  switch (shortcut) {
    case Shortcut::kBack:
      return ToolbarCommand::Back;
    case Shortcut::kNext:
      return ToolbarCommand::Next;
    case Shortcut::kStop:
      return ToolbarCommand::Stop;
    case Shortcut::kReload:
      return ToolbarCommand::Reload;
    case Shortcut::kHome:
      return ToolbarCommand::Home;
    case Shortcut::kPrint:
      return ToolbarCommand::Print;
    default:
      return std::nullopt;
  }
}

std::string KeyNameOf(ToolbarCommand command, const BookSettings& settings) {
  const bool pagesByHistory = settings.HistoryPaging() && !settings.AutoAdvance();
  switch (command) {
    case ToolbarCommand::Back:
      return pagesByHistory ? "Alt+Left" : "";
    case ToolbarCommand::Next:
      return pagesByHistory ? "Alt+Right" : "";
    case ToolbarCommand::Stop:
      return "Esc";
    case ToolbarCommand::Reload:
      return "F5";
    case ToolbarCommand::Home:
      return "Alt+Home";
    case ToolbarCommand::Print:
      return "Ctrl+P";
    default:
      return "";
  }
}

std::string ButtonTooltip(ToolbarCommand command, const std::string& caption,
                          const BookSettings& settings) {
  const std::string key = KeyNameOf(command, settings);
  if (key.empty()) return "";
  std::string name = caption;
  while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.pop_back();
  while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.erase(0, 1);
  if (name.empty()) {
    switch (command) {
      case ToolbarCommand::Back:
        name = "Back";
        break;
      case ToolbarCommand::Next:
        name = "Next";
        break;
      case ToolbarCommand::Stop:
        name = "Stop";
        break;
      case ToolbarCommand::Reload:
        name = "Reload";
        break;
      case ToolbarCommand::Home:
        name = "Home";
        break;
      default:
        name = "Print";
        break;
    }
  }
  return name + " (" + key + ")";
}

}  // namespace ebook
