#include "common/ui/UserMessages.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <new>
#include <stdexcept>

namespace ebook {

namespace {

std::function<void(const std::string&, const std::string&)>& MessageHook() {
  static std::function<void(const std::string&, const std::string&)> hook;
  return hook;
}

std::function<void(const std::string&)>& ErrorHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Book texts are 8-bit; take UTF-8 when they are, else Latin-1, so that no
// text comes out empty.
wxString ToWx(const std::string& text) {
  wxString s = wxString::FromUTF8(text.data(), text.size());
  if (s.empty() && !text.empty()) s = wxString(text.data(), wxConvISO8859_1, text.size());
  return s;
}

wxString AppTitle() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("eBook"); }

}  // namespace

void ShowMessage(const std::string& text, const std::string& caption) {
  if (MessageHook()) {
    MessageHook()(text, caption);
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
  if (ErrorHook()) {
    ErrorHook()(text);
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

void SetMessageHooks(std::function<void(const std::string&, const std::string&)> messages,
                     std::function<void(const std::string&)> errors) {
  MessageHook() = std::move(messages);
  ErrorHook() = std::move(errors);
}

}  // namespace ebook
