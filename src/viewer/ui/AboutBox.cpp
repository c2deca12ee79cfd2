#include "viewer/ui/AboutBox.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/Accessible.h"
#include "common/ui/BookText.h"
#include "settings/BookSettings.h"

namespace ebook {

std::vector<std::string> AboutLines(const BookSettings& s) {
  // With only a title "A" and a web value "w" the result is "", "A", "", "w", "": skipped values
  // leave no double gap.
  std::vector<std::string> lines{""};
  for (const std::string* value : {&s.title, &s.number, &s.author, &s.web, &s.email, &s.about}) {
    if (value->empty()) continue;
    lines.push_back(*value);
    lines.emplace_back();
  }
  return lines;
}

AboutBox::AboutBox(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, " About", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  SetClientSize(kAboutBoxWidth, kAboutBoxHeight);
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // Child windows belong to this dialog, which destroys them, hence the plain `new`. The
  // wxID_CANCEL id also lets Escape press this button.
  closeButton_ = new wxButton(this, wxID_CANCEL, "Close", wxPoint(291, 248), wxSize(57, 25));
  new wxStaticLine(this, wxID_ANY, wxPoint(8, 6), wxSize(345, 2));
  text_ = new wxTextCtrl(
      this, wxID_ANY, "", wxPoint(8, 8), wxSize(345, 233),
      wxTE_MULTILINE | wxTE_READONLY | wxTE_CENTRE | wxTE_WORDWRAP | wxBORDER_NONE | wxVSCROLL);
  text_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  new wxStaticLine(this, wxID_ANY, wxPoint(8, 242), wxSize(345, 2));
  footer_ = new wxStaticText(this, wxID_ANY, "", wxPoint(24, 248));
  closeButton_->MoveBeforeInTabOrder(text_);
  closeButton_->SetFocus();
  // The memo is skipped by Tab.
  text_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    // Skip lets the control finish its own focus handling before the focus moves on.
    event.Skip();
    if (closeButton_) closeButton_->SetFocus();
  });
  closeButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  CentreOnParent();
}

void AboutBox::Fill(const std::string& caption, const std::string& closeCaption,
                    const std::vector<std::string>& lines) {
  closeButton_->SetLabel(ToWx(closeCaption));
  SetTitle(ToWx(caption));
  DescribeForAccessibility(*this, AccessibleRole::kDialog, GetTitle(), "");
  wxString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += ToWx(lines[i]);
  }
  text_->ChangeValue(text);
}

}  // namespace ebook
