#include "common/ui/PanelParts.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "common/ui/FlatButton.h"

namespace ebook {

void RelabelBoldCaption(wxStaticText& caption, const wxString& text) {
  wxClientDC dc(caption.GetParent());
  dc.SetFont(caption.GetFont());
  caption.SetLabel(text);
  caption.SetSize(dc.GetTextExtent(text) + wxSize(4, 2));
}

wxStaticText* MakeBoldCaption(wxWindow* parent, const wxString& text, const wxPoint& at) {
  const wxFont bold = parent->GetFont().Bold();
  // Sized for the bold text: the label measures itself in its first font.
  wxClientDC dc(parent);
  dc.SetFont(bold);
  const wxSize extent = dc.GetTextExtent(text);
  auto* label =
      new wxStaticText(parent, wxID_ANY, text, at, extent + wxSize(4, 2), wxST_NO_AUTORESIZE);
  label->SetFont(bold);
  return label;
}

FlatButton* MakeCloseButton(wxWindow* parent, const wxString& name, const wxPoint& at) {
  auto* button = new FlatButton(parent, wxID_ANY, name);
  button->SetCaption("X");
  button->SetFont(button->GetFont().Bold());
  button->SetSize(at.x, at.y, 20, 17);
  button->SetToolTip("Close");
  button->SetSpokenName("Close");
  return button;
}

}  // namespace ebook
