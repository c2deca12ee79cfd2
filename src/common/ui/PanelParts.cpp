/*
 * Builds and places the pieces that side-panel pages have in common, with fixed pixel offsets.
 * Captions are measured with a device context set to their bold font, while the page layout works
 * only from the client size and so can be run again after each resize.
 */
#include "common/ui/PanelParts.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include <algorithm>

#include "common/ui/FlatButton.h"

namespace ebook {

// Measures with the caption's own font, which is already bold. The size is set by hand because
// MakeBoldCaption turns the label's automatic resizing off.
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

void LayOutFilteredPage(wxWindow& page, wxWindow& closeButton, wxWindow& rule, wxWindow& filter,
                        wxWindow& list) {
  const wxSize size = page.GetClientSize();
  // A page not yet sized may report zero; the clamps here and below keep each computed width and
  // height at 1 or more.
  const int w = std::max(size.x, 1);
  const int h = std::max(size.y, 1);
  closeButton.SetSize(w - 25, 2, 20, 17);
  rule.SetSize(8, 24, std::max(w - 18, 1), 2);
  filter.SetSize(8, kPanelFilterTop, std::max(w - 15, 1), kPanelFilterHeight);
  // For a 200 x 300 page the list starts at y = 57 and is 195 wide and 300 - 57 - 2 = 241 high.
  list.SetSize(2, kPanelListTop, std::max(w - 5, 1), std::max(h - kPanelListTop - 2, 1));
}

}  // namespace ebook
