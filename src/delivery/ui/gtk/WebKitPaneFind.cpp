// The pane's find dialog (searching the page shown, forwards or backwards)
// and the search results' marks, both on the engine's find controller.

#include <webkit2/webkit2.h>
#include <wx/fdrepdlg.h>
#include <wx/nativewin.h>

#include "common/ui/UserMessages.h"
#include "delivery/ui/gtk/WebKitPane.h"

namespace ebook {

wxFindReplaceDialog* WebKitPane::findDialog() const {
  return dynamic_cast<wxFindReplaceDialog*>(findDialog_.get());
}

void WebKitPane::ShowFindDialog() {
  if (!view_ || !hasDocument_) return;
  if (findDialog_) {
    findDialog_->Raise();
    return;
  }
  static wxFindReplaceData data(wxFR_DOWN);
  auto* dialog = new wxFindReplaceDialog(wxGetTopLevelParent(holder_), &data, "Find");
  dialog->Bind(wxEVT_FIND, &WebKitPane::OnFind, this);
  dialog->Bind(wxEVT_FIND_NEXT, &WebKitPane::OnFind, this);
  dialog->Bind(wxEVT_FIND_CLOSE, [this](wxFindDialogEvent& event) {
    if (view_) webkit_find_controller_search_finish(webkit_web_view_get_find_controller(view_));
    findText_.clear();
    findFlags_ = -1;
    event.GetDialog()->Destroy();
  });
  findDialog_ = dialog;
  dialog->Show();
}

void WebKitPane::OnFind(wxFindDialogEvent& event) {
  if (!view_) return;
  WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
  const std::string text = event.GetFindString().ToStdString(wxConvUTF8);
  const int flags = event.GetFlags();
  if (text.empty()) return;
  const bool down = (flags & wxFR_DOWN) != 0;
  if (text == findText_ && flags == findFlags_) {
    if (down)
      webkit_find_controller_search_next(finder);
    else
      webkit_find_controller_search_previous(finder);
    return;
  }
  findText_ = text;
  findFlags_ = flags;
  guint32 options = WEBKIT_FIND_OPTIONS_WRAP_AROUND;
  if (!(flags & wxFR_MATCHCASE)) options |= WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE;
  if (flags & wxFR_WHOLEWORD) options |= WEBKIT_FIND_OPTIONS_AT_WORD_STARTS;
  if (!down) options |= WEBKIT_FIND_OPTIONS_BACKWARDS;
  webkit_find_controller_search(finder, text.c_str(), options, G_MAXUINT);
}

void WebKitPane::MarkText(const std::string& text, std::function<void(int matches)> counted) {
  marksCounted_ = std::move(counted);
  if (!view_) return;
  WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
  if (text.empty()) {
    webkit_find_controller_search_finish(finder);
    return;
  }
  webkit_find_controller_search(
      finder, text.c_str(), WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND,
      G_MAXUINT);
}

void WebKitPane::NextMark() {
  if (view_) webkit_find_controller_search_next(webkit_web_view_get_find_controller(view_));
}

void WebKitPane::PreviousMark() {
  if (view_) webkit_find_controller_search_previous(webkit_web_view_get_find_controller(view_));
}

void WebKitPane::ReportMarks(int matches) {
  if (marksCounted_) Guarded([&] { marksCounted_(matches); });
}

}  // namespace ebook
