#pragma once
// The parts the side-panel pages share: the bold caption at the top, the
// bold "X" that closes the panel, and the layout of a page with a filter field.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxStaticText;
class wxWindow;

namespace ebook {

class FlatButton;

// A bold caption at `at`, sized for its bold text.
wxStaticText* MakeBoldCaption(wxWindow* parent, const wxString& text, const wxPoint& at);
// Gives such a caption another text, sized anew.
void RelabelBoldCaption(wxStaticText& caption, const wxString& text);
// The close button (20 x 17, "X", tooltip "Close") at `at`.
FlatButton* MakeCloseButton(wxWindow* parent, const wxString& name, const wxPoint& at);

// A page with a filter field under its caption's rule and a list below it:
// where the field and the list start, so the Contents and Index pages match.
inline constexpr int kPanelFilterTop = 30;
inline constexpr int kPanelFilterHeight = 23;
inline constexpr int kPanelListTop = kPanelFilterTop + kPanelFilterHeight + 4;
// Lays such a page's parts out for the page's present size.
void LayOutFilteredPage(wxWindow& page, wxWindow& closeButton, wxWindow& rule, wxWindow& filter,
                        wxWindow& list);

}  // namespace ebook
