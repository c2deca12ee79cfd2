#pragma once
// The parts both side-panel pages share: the bold caption at the top and the
// bold "X" that closes the panel.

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

}  // namespace ebook
