// The pane's find dialog (searching the page shown, forwards or backwards)
// and the search results' marks, both on the engine's find controller.

#include <webkit2/webkit2.h>
#include <wx/fdrepdlg.h>
#include <wx/nativewin.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/ui/BookText.h"
#include "common/ui/UserMessages.h"
#include "delivery/ui/gtk/WebKitPane.h"

namespace ebook {

namespace {

// The dialog's text field: its first text control.
wxTextCtrl* FindField(wxWindow* window) {
  // Each child is tried before its own children, and the first hit ends the walk. With no text
  // control at all the result is null, which OpenFindWith checks for.
  for (wxWindow* child : window->GetChildren()) {
    if (auto* text = dynamic_cast<wxTextCtrl*>(child)) return text;
    if (wxTextCtrl* inner = FindField(child)) return inner;
  }
  return nullptr;
}

// The toolkit's own find dialog, in the book's words: each control whose
// label is one of the toolkit's gets the book's text for it.
void Relabel(wxWindow* window, const std::vector<std::pair<wxString, wxString>>& words) {
  const auto wordFor = [&](const wxString& label) -> const wxString* {
    for (const auto& [from, to] : words)
      if (label == from) return &to;
    return nullptr;
  };
  for (wxWindow* child : window->GetChildren()) {
    // The choices of a radio box are strings held by the box, not child windows, so the walk below
    // would miss them. The box's own caption is treated like any other label.
    if (auto* choices = dynamic_cast<wxRadioBox*>(child))
      for (unsigned i = 0; i < choices->GetCount(); ++i)
        if (const wxString* to = wordFor(choices->GetString(i))) choices->SetString(i, *to);
    // Only a label equal to a whole stock text is changed. Each is looked up once, so a book word
    // that equals another stock word is not replaced again.
    if (const wxString* to = wordFor(child->GetLabel())) child->SetLabel(*to);
    Relabel(child, words);
  }
}

// A default ViewerTexts serves as the list of stock labels, and only texts that differ from it
// become pairs for Relabel. A book that changes just the "up" text yields one pair; one that
// changes none of these texts leaves the dialog as it is, size included.
void UseBookWords(wxFindReplaceDialog& dialog, const ViewerTexts& texts) {
  const ViewerTexts own;
  std::vector<std::pair<wxString, wxString>> words;
  for (const auto& [ours, book] : {std::pair{&own.findwhat, &texts.findwhat},
                                   {&own.wholeword, &texts.wholeword},
                                   {&own.matchcase, &texts.matchcase},
                                   {&own.direction, &texts.direction},
                                   {&own.up, &texts.up},
                                   {&own.down, &texts.down},
                                   {&own.cancel, &texts.cancel}})
    if (*ours != *book) words.emplace_back(ToWx(*ours), ToWx(*book));
  // The Find button's stock label differs by toolkit: it is found by its id.
  wxWindow* findButton = dialog.FindWindow(wxID_FIND);
  const bool newFind = findButton && texts.findnext != own.findnext;
  if (!newFind && words.empty()) return;
  if (newFind) findButton->SetLabel(ToWx(texts.findnext));
  Relabel(&dialog, words);
  // Longer words need a wider dialog.
  if (wxSizer* sizer = dialog.GetSizer()) sizer->SetSizeHints(&dialog);
}

}  // namespace

wxFindReplaceDialog* WebKitPane::findDialog() const {
  return dynamic_cast<wxFindReplaceDialog*>(findDialog_.get());
}

void WebKitPane::ShowFindDialog() {
  if (!view_ || !hasDocument_) return;
  if (findDialog_) {
    findDialog_->Raise();
    return;
  }
  // The dialog keeps a pointer to this data, so it must outlive the dialog. Being static, it also
  // carries the last options over to the next dialog; the first one starts out searching
  // downwards.
  static wxFindReplaceData data(wxFR_DOWN);
  auto* dialog = new wxFindReplaceDialog(wxGetTopLevelParent(holder_), &data, ToWx(texts_.find));
  UseBookWords(*dialog, texts_);
  // Both events share one handler: OnFind decides by text and flags whether to start a search or
  // step through the running one.
  dialog->Bind(wxEVT_FIND, &WebKitPane::OnFind, this);
  dialog->Bind(wxEVT_FIND_NEXT, &WebKitPane::OnFind, this);
  dialog->Bind(wxEVT_FIND_CLOSE, [this](wxFindDialogEvent& event) {
    if (view_) webkit_find_controller_search_finish(webkit_web_view_get_find_controller(view_));
    // With the text forgotten and the flags at -1, the next dialog's first Find starts a new
    // search even for the same text. lastFindText_ stays, so FindAgain can still repeat it.
    findText_.clear();
    findFlags_ = -1;
    findActive_ = false;
    event.GetDialog()->Destroy();
  });
  // Escape leaves the field for the page; F3 goes on looking from here too.
  dialog->Bind(wxEVT_CHAR_HOOK, [this, dialog](wxKeyEvent& event) {
    // Shift is left out of this test because Shift+F3 has to get through: it searches backwards.
    const bool plain = !event.ControlDown() && !event.AltDown();
    if (plain && event.GetKeyCode() == WXK_ESCAPE) {
      dialog->Close();
      FocusPage();
    } else if (plain && event.GetKeyCode() == WXK_F3) {
      FindAgain(!event.ShiftDown());
    } else {
      event.Skip();
    }
  });
  findDialog_ = dialog;
  dialog->Show();
}

void WebKitPane::FindInPage() {
  if (!view_ || !hasDocument_) return;
  // The selection is the page's: asked for, and the dialog opens with the
  // answer, unless the pane is gone by then.
  struct Asking {
    // This bare pointer may be used only while the weak reference to the holder window still
    // stands.
    WebKitPane* pane;
    wxWeakRef<wxWindow> holder;
  };
  webkit_web_view_evaluate_javascript(
      view_, "String(window.getSelection())", -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer p) {
        std::unique_ptr<Asking> asking(static_cast<Asking*>(p));
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        std::string selection;
        // A failed script gives no value: the selection stays empty and the dialog opens with the
        // text last looked for.
        if (value) {
          gchar* text = jsc_value_to_string(value);
          selection = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        if (asking->holder) Guarded([&] { asking->pane->OpenFindWith(selection); });
      },
      new Asking{this, holder_});
}

void WebKitPane::OpenFindWith(const std::string& selection) {
  // A selection over several lines is no text to look for.
  std::string text = selection.substr(0, selection.find_first_of("\r\n"));
  // "red fox" followed by a second line was cut to "red fox". A selection that begins with a line
  // break was cut to nothing and, like one of blanks alone, gives way to the last text.
  if (text.find_first_not_of(" \t") == std::string::npos) text = lastFindText_;
  ShowFindDialog();
  if (!findDialog_) return;
  if (wxTextCtrl* field = FindField(findDialog_)) {
    if (!text.empty()) field->ChangeValue(wxString::FromUTF8(text));
    findDialog_->Raise();
    field->SetFocus();
    field->SelectAll();
  }
}

void WebKitPane::FindAgain(bool forward) {
  if (!view_ || !hasDocument_) return;
  WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
  if (findActive_) {
    if (forward)
      webkit_find_controller_search_next(finder);
    else
      webkit_find_controller_search_previous(finder);
    return;
  }
  if (lastFindText_.empty()) return;
  // The engine holds no search, as after the dialog was closed, so a new one starts for the last
  // text. The case and whole-word choices made in the dialog are not applied here.
  findActive_ = true;
  guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
  if (!forward) options |= WEBKIT_FIND_OPTIONS_BACKWARDS;
  webkit_find_controller_search(finder, lastFindText_.c_str(), options, G_MAXUINT);
}

void WebKitPane::OnFind(wxFindDialogEvent& event) {
  if (!view_) return;
  WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
  const std::string text = event.GetFindString().ToStdString(wxConvUTF8);
  const int flags = event.GetFlags();
  if (text.empty()) return;
  const bool down = (flags & wxFR_DOWN) != 0;
  // Looking for "fox" twice steps to the next match. Ticking match case or turning the direction
  // in between changes the flags, so a new search starts instead.
  if (text == findText_ && flags == findFlags_) {
    if (down)
      webkit_find_controller_search_next(finder);
    else
      webkit_find_controller_search_previous(finder);
    return;
  }
  // findText_ is forgotten when the dialog closes; lastFindText_ outlives it for FindAgain and
  // OpenFindWith.
  findText_ = lastFindText_ = text;
  findFlags_ = flags;
  findActive_ = true;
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
  findActive_ = !text.empty();
  // An empty text ends the search and its marks. lastFindText_ is kept, so FindAgain can start
  // over with it.
  if (text.empty()) {
    webkit_find_controller_search_finish(finder);
    return;
  }
  lastFindText_ = text;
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
  // The callback is not cleared after the call, so a later count reaches it again until MarkText
  // replaces it.
  if (marksCounted_) Guarded([&] { marksCounted_(matches); });
}

}  // namespace ebook
