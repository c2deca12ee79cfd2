// The WebBrowser pane's part in the window's shortcuts (keys and Ctrl+wheel
// inside the control, seen by the pane's message hook) and the page zoom.

// clang-format off
#include "delivery/ui/msw/WebBrowserPane.h"
#include <wx/panel.h>
#include <exdisp.h>
#include <docobj.h>
// clang-format on

#include "common/ui/UserMessages.h"

namespace ebook {

namespace {

// A named virtual key as PaneKey spells it (wxWidgets' numbers), or 0.
int NamedKeyOf(WPARAM key) {
  if (key >= VK_F1 && key <= VK_F24) return WXK_F1 + static_cast<int>(key - VK_F1);
  switch (key) {
    case VK_LEFT:
      return WXK_LEFT;
    case VK_RIGHT:
      return WXK_RIGHT;
    case VK_HOME:
      return WXK_HOME;
    case VK_ESCAPE:
      return WXK_ESCAPE;
    case VK_ADD:
      return WXK_NUMPAD_ADD;
    case VK_SUBTRACT:
      return WXK_NUMPAD_SUBTRACT;
    case VK_NUMPAD0:
      return WXK_NUMPAD0;
    default:
      return 0;
  }
}

// A virtual key as PaneKey spells it when the panes offer it (IsOfferedKey,
// or a letter, digit or sign), else 0.
int KeyCodeOfVirtualKey(WPARAM key) {
  if (const int named = NamedKeyOf(key)) return IsOfferedKey(named) ? named : 0;
  if (key == VK_OEM_PLUS) return '=';  // the "=+" key
  if (key == VK_OEM_MINUS) return '-';
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<int>(key);
  return 0;
}

}  // namespace

bool WebBrowserPane::TakeShortcut(const MSG& message) {
  if (message.message == WM_MOUSEWHEEL) {
    if ((GET_KEYSTATE_WPARAM(message.wParam) & MK_CONTROL) == 0) return false;
    // The control would zoom by itself: the window's zoom steps instead.
    wheelDelta_ += GET_WHEEL_DELTA_WPARAM(message.wParam);
    const int notches = wheelDelta_ / WHEEL_DELTA;
    wheelDelta_ -= notches * WHEEL_DELTA;
    if (notches != 0 && panel_)
      panel_->CallAfter([this, notches] {
        Guarded([&] {
          if (events_.zoomWheel) events_.zoomWheel(notches);
        });
      });
    return true;
  }
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  PaneKey key;
  key.code = KeyCodeOfVirtualKey(message.wParam);
  key.ctrl = ::GetKeyState(VK_CONTROL) < 0;
  key.alt = ::GetKeyState(VK_MENU) < 0;
  key.shift = ::GetKeyState(VK_SHIFT) < 0;
  // The window runs a shortcut's command after the hook has returned;
  // nothing may pass through the system's hook chain.
  if (key.code == 0 || !events_.keyPressed) return false;
  bool taken = false;
  Guarded([&] { taken = events_.keyPressed(key); });
  return taken;
}

void WebBrowserPane::SetZoom(int percent) {
  zoom_ = percent;
  ApplyZoom();
}

void WebBrowserPane::ApplyZoom() {
  if (!browser_ || state_ == PaneState::kBlank) return;
  VARIANT in;
  ::VariantInit(&in);
  V_VT(&in) = VT_I4;
  V_I4(&in) = zoom_;
  // Before a document is ready the control refuses; the next document
  // completed applies it.
  browser_->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &in, nullptr);
}

void WebBrowserPane::FindAgain(bool forward) {
  // The marks of the search text; the control's find dialog keeps its own.
  SelectMark(forward ? 1 : -1);
}

}  // namespace ebook
