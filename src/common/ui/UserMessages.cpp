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

// A modal box on the window that outlives it, or on none: wx would otherwise
// pick the first top-level window, which may be the splash that closes by
// itself while the box is open.
int ShowBox(const wxString& text, const wxString& caption, long style) {
  if (BoxesEnded()) return wxID_CANCEL;
  wxWindow* parent = BoxParent().get();
  if (parent && parent->IsBeingDeleted()) parent = nullptr;
  wxMessageDialog box(parent, text, caption, style | (parent ? 0 : wxDIALOG_NO_PARENT));
  OpenBoxes().push_back(&box);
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
  ShowBox(ToWx(BoundForDisplay(text)), ToWx(caption), wxOK | wxCENTRE);
}

std::string MessageOf(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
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
  ShowBox(ToWx(BoundForDisplay(text)), AppTitle(), wxOK | wxICON_ERROR | wxCENTRE);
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
