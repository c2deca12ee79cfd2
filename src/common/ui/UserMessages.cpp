#include "common/ui/UserMessages.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#else
#include <wx/msw/wrapwin.h>
#endif

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/DisplayText.h"
#include "common/ExplainedError.h"
#include "common/ui/BookText.h"

namespace ebook {

namespace {

MessageHook& TestMessageHook() {
  static MessageHook hook;
  return hook;
}

ErrorHook& TestErrorHook() {
  static ErrorHook hook;
  return hook;
}

wxWeakRef<wxWindow>& BoxParent() {
  static wxWeakRef<wxWindow> parent;
  return parent;
}

// The boxes open now, innermost last.
std::vector<wxMessageDialog*>& OpenBoxes() {
  static std::vector<wxMessageDialog*> boxes;
  return boxes;
}

bool& BoxesEnded() {
  static bool ended = false;
  return ended;
}

#ifdef __WXGTK__
constexpr long kPlacement = wxCENTRE;
#else
// On Windows every box goes to the middle of its screen, whether it has an
// owner or not: the box of the start (no window shown yet) and that of the
// closing come up in the same place. Left to itself, the system puts a box
// with an owner elsewhere (Wine at the owner's corner).
constexpr long kPlacement = 0;
HHOOK g_placing = nullptr;
HWND g_placed = nullptr;

// Centres the box once it has its final size, which the system gives it
// after activating it.
void CALLBACK CentreBox(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  HWND box = g_placed;
  g_placed = nullptr;
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  RECT area{};
  if (!::IsWindow(box) ||
      !::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &screen) ||
      !::GetWindowRect(box, &area))
    return;
  const RECT& work = screen.rcWork;
  const int x = work.left + (work.right - work.left - (area.right - area.left)) / 2;
  const int y = work.top + (work.bottom - work.top - (area.bottom - area.top)) / 2;
  ::SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam) {
  const LRESULT next = ::CallNextHookEx(g_placing, code, wParam, lParam);
  auto* box = reinterpret_cast<HWND>(wParam);
  wchar_t name[16] = {};
  if (code != HCBT_ACTIVATE || !::GetClassNameW(box, name, 16) ||
      std::wstring_view(name) != L"#32770")
    return next;
  // Once: a box the reader has moved stays where they put it.
  ::UnhookWindowsHookEx(g_placing);
  g_placing = nullptr;
  g_placed = box;
  ::SetTimer(nullptr, 0, 0, &CentreBox);
  return next;
}
#endif

// A modal box on the window that outlives it, or on none: wx would otherwise
// pick the window in front, which may be the splash that closes by itself
// while the box is open (on Windows, taking the box with it). A parent not
// on the screen yet is passed over the same way, so it is none.
int ShowBox(const wxString& text, const wxString& caption, long style) {
  if (BoxesEnded()) return wxID_CANCEL;
  wxWindow* parent = BoxParent().get();
  if (parent && (parent->IsBeingDeleted() || !parent->IsShownOnScreen())) parent = nullptr;
  wxMessageDialog box(parent, text, caption, style | (parent ? 0 : wxDIALOG_NO_PARENT));
  // The Windows box looks for its owner again as it opens, by the window's
  // own style, where the box's style above is not seen.
  if (!parent) box.SetWindowStyleFlag(box.GetWindowStyleFlag() | wxDIALOG_NO_PARENT);
  OpenBoxes().push_back(&box);
#ifndef __WXGTK__
  if (!g_placing)
    g_placing = ::SetWindowsHookExW(WH_CBT, &PlaceBox, nullptr, ::GetCurrentThreadId());
#endif
  const int answer = box.ShowModal();
  std::erase(OpenBoxes(), &box);
  return answer;
}

wxString AppTitle() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("eBook"); }

}  // namespace

void ShowMessage(const std::string& text, const std::string& caption) {
  if (TestMessageHook()) {
    TestMessageHook()(ToWx(text), ToWx(caption));
    return;
  }
  // One book message at a time: a page repeating "SHOW#" must not stack boxes
  // while the reader reads the first.
  if (!OpenBoxes().empty()) return;
  ShowBox(ToWx(BoundForDisplay(text)), ToWx(caption), wxOK | kPlacement);
}

std::string MessageOf(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // A damaged book says so in our words, not only in zlib's.
    if (const auto* explained = dynamic_cast<const ExplainedError*>(&e))
      return explained->Explained();
    return e.what();
  } catch (...) {
  }
  return "Unknown error";
}

void ReportError(const std::string& text) {
  if (TestErrorHook()) {
    TestErrorHook()(ToWx(text));
    return;
  }
  ShowBox(ToWx(BoundForDisplay(text)), AppTitle(), wxOK | wxICON_ERROR | kPlacement);
}

void ReportCurrentException() {
  try {
    ReportError(MessageOf(std::current_exception()));
  } catch (...) {
    // Nothing is left to tell the reader with; go on.
  }
}

#ifndef __WXGTK__
// A dialog window of the system's (a message box): cancelled like a press of Esc.
static BOOL CALLBACK CancelDialog(HWND window, LPARAM) {
  wchar_t name[16] = {};
  if (::GetClassNameW(window, name, 16) && std::wstring_view(name) == L"#32770")
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}
#endif

void SetMessageBoxParent(wxWindow* parent) { BoxParent() = parent; }

bool MessageBoxOpen() { return !OpenBoxes().empty(); }

void EndMessageBoxes() {
  BoxesEnded() = true;
#ifdef __WXGTK__
  for (wxMessageDialog* box : OpenBoxes())
    if (GtkWidget* widget = box->GetHandle(); widget && GTK_IS_DIALOG(widget))
      gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
#else
  // The system's message boxes are dialog windows of this thread.
  if (OpenBoxes().empty()) return;
  ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, 0);
#endif
}

void SetMessageHooks(MessageHook messages, ErrorHook errors) {
  TestMessageHook() = std::move(messages);
  TestErrorHook() = std::move(errors);
}

}  // namespace ebook
