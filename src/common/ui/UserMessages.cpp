#include "common/ui/UserMessages.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <new>
#include <stdexcept>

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

wxString AppTitle() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("eBook"); }

}  // namespace

void ShowMessage(const std::string& text, const std::string& caption) {
  if (TestMessageHook()) {
    TestMessageHook()(ToWx(text), ToWx(caption));
    return;
  }
  wxMessageDialog box(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ToWx(text), ToWx(caption),
                      wxOK | wxCENTRE);
  box.ShowModal();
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
  wxMessageDialog box(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ToWx(text), AppTitle(),
                      wxOK | wxICON_ERROR | wxCENTRE);
  box.ShowModal();
}

void ReportCurrentException() {
  try {
    ReportError(MessageOf(std::current_exception()));
  } catch (...) {
    // Nothing is left to tell the reader with; go on.
  }
}

void SetMessageHooks(MessageHook messages, ErrorHook errors) {
  TestMessageHook() = std::move(messages);
  TestErrorHook() = std::move(errors);
}

}  // namespace ebook
