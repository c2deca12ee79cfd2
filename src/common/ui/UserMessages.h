#pragma once
// The few boxes the reader ever sees: the book's own messages (start, close,
// "SHOW#") and the error box that every event handler's failure ends in.
//
// Every handler runs inside one guard: an exception that escapes it is shown
// in the error box and the program goes on. GTK signal callbacks cannot let an
// exception pass through C code, so they wrap their bodies in Guarded(); wx
// handlers are caught by the application's OnExceptionInMainLoop, which calls
// ReportCurrentException() too.

#include <exception>
#include <functional>
#include <string>

class wxString;
class wxWindow;

namespace ebook {

// A modal box with one OK button; returns when the reader has closed it. While
// another box is open the message is dropped.
void ShowMessage(const std::string& text, const std::string& caption);

// Shows the message of the exception being handled (call it inside a catch
// block) in the error box.
void ReportCurrentException();
// Shows `text` in the error box.
void ReportError(const std::string& text);
// The message of an exception: what() for std::exception, else a fixed text.
std::string MessageOf(const std::exception_ptr& error);

// The window boxes are shown on once it exists (the main window); until then,
// and after it is gone, boxes have no parent.
void SetMessageBoxParent(wxWindow* parent);
// Whether a box is open now.
bool MessageBoxOpen();
// Closes the open boxes and shows no more (the program is ending).
void EndMessageBoxes();

template <class F>
void Guarded(F&& body) noexcept {
  try {
    body();
  } catch (...) {
    ReportCurrentException();
  }
}

// Tests take the boxes over: `messages` receives (text, caption) instead of a
// modal box, `errors` the error texts, as they would be shown (decoded as
// book text, see BookText.h). Passing empty functions restores the real boxes.
using MessageHook = std::function<void(const wxString& text, const wxString& caption)>;
using ErrorHook = std::function<void(const wxString& text)>;
void SetMessageHooks(MessageHook messages, ErrorHook errors);

}  // namespace ebook
