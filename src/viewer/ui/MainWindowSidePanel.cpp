// The side panel of the main window: the search page and the contents page,
// their controls at their designed places, kept to the edges they are
// anchored to when the panel is resized.

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "delivery/ui/WebKitPane.h"
#include "viewer/ui/FlatButton.h"
#include "viewer/ui/MainWindow.h"

namespace ebook {

namespace {

// The sizer puts this border on both sides of a page, so the 240 wide Panel2 leaves a page 236
// wide, the width the designed positions below are made for.
constexpr int kPanelBorder = 2;
// Height of Panel4 under the result tree; LayOutSearchPanel takes it off the tree's height so that
// the two meet without overlapping.
constexpr int kStatusHeight = 18;

wxStaticText* BoldLabel(wxWindow* parent, const wxString& text, const wxPoint& at) {
  const wxFont bold = parent->GetFont().Bold();
  // Sized for the bold text: the label measures itself in its first font.
  wxClientDC dc(parent);
  dc.SetFont(bold);
  const wxSize extent = dc.GetTextExtent(text);
  // The fixed size, 4 by 2 pixels larger than the measured text, stays as it is when the font is
  // set afterwards, because wxST_NO_AUTORESIZE stops the label from resizing itself.
  auto* label =
      new wxStaticText(parent, wxID_ANY, text, at, extent + wxSize(4, 2), wxST_NO_AUTORESIZE);
  label->SetFont(bold);
  return label;
}

FlatButton* CloseButton(wxWindow* parent, const wxString& name, const wxPoint& at) {
  auto* button = new FlatButton(parent, wxID_ANY, name);
  button->SetCaption("X");
  button->SetFont(button->GetFont().Bold());
  button->SetSize(at.x, at.y, 20, 17);
  return button;
}

}  // namespace

// Splitter1 must exist before this runs, as it becomes the parent of Panel2. Each page gets its
// controls first and its size handler after them, because the handlers use those controls without
// testing for null.
void MainWindow::BuildSidePanel() {
  Panel2 =
      new wxPanel(Splitter1, wxID_ANY, wxDefaultPosition, wxSize(240, -1), wxBORDER_NONE, "Panel2");
  SearchPanel = new wxPanel(Panel2, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                            "SearchPanel");
  TocPanel =
      new wxPanel(Panel2, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TocPanel");
  // Both pages sit in one sizer with equal shares. A sizer gives hidden windows no room, so a page
  // shown alone fills the whole panel.
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(SearchPanel, 1, wxEXPAND | wxALL, kPanelBorder);
  sizer->Add(TocPanel, 1, wxEXPAND | wxALL, kPanelBorder);
  Panel2->SetSizer(sizer);

  // The search page.
  SearchLabel = BoldLabel(SearchPanel, "Search", wxPoint(16, 8));
  SpeedButton10 = CloseButton(SearchPanel, "SpeedButton10", wxPoint(214, 2));
  SpeedButton10->SetToolTip("Close");
  bevels_[0] = new wxStaticLine(SearchPanel, wxID_ANY, wxPoint(8, 24), wxSize(218, 2));
  bevels_[1] = new wxStaticLine(SearchPanel, wxID_ANY, wxPoint(8, 80), wxSize(218, 2));
  bevels_[2] = new wxStaticLine(SearchPanel, wxID_ANY, wxPoint(8, 152), wxSize(218, 2));
  Label4 = new wxStaticText(SearchPanel, wxID_ANY, "Search current page:", wxPoint(8, 32));
  Button2 = new wxButton(SearchPanel, wxID_ANY, "Search this page", wxPoint(8, 56), wxSize(105, 17),
                         wxBU_EXACTFIT, wxDefaultValidator, "Button2");
  Button2->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) {
    // The caption comes from the settings; the button grows to hold it.
    const int width = std::max(105, Button2->GetBestSize().x);
    // Update events keep coming while the program is idle, so the size is set only when the wanted
    // width differs from the present one.
    if (Button2->GetSize().x != width) Button2->SetSize(width, 17);
  });
  Label1 = new wxStaticText(SearchPanel, wxID_ANY, "Search all pages for:", wxPoint(8, 88));
  Edit1 = new wxTextCtrl(SearchPanel, wxID_ANY, "", wxPoint(8, 104), wxSize(221, 21),
                         wxTE_PROCESS_ENTER, wxDefaultValidator, "Edit1");
  // Created without a caption; LayOutSearchPanel measures the button again at each layout, so a
  // longer caption widens it to the left from the next layout on.
  Button1 = new wxButton(SearchPanel, wxID_ANY, "", wxPoint(170, 128), wxSize(59, 17),
                         wxBU_EXACTFIT, wxDefaultValidator, "Button1");
  Label2 = new wxStaticText(SearchPanel, wxID_ANY, "Search results:", wxPoint(8, 166));
  SearchTree = new wxTreeCtrl(
      SearchPanel, wxID_ANY, wxPoint(0, 185), wxSize(236, 180),
      wxTR_HIDE_ROOT | wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT | wxTR_SINGLE | wxTR_NO_BUTTONS,
      wxDefaultValidator, "SearchTree");
  SearchTree->SetIndent(19);
  // A wxTreeCtrl needs a root before it can take other items. wxTR_HIDE_ROOT keeps this one out of
  // sight, so its children look like the top level.
  SearchTree->AddRoot("");
  Panel4 = new wxPanel(SearchPanel, wxID_ANY, wxPoint(0, 365), wxSize(236, kStatusHeight),
                       wxBORDER_NONE, "Panel4");
  Label3 = new wxStaticText(Panel4, wxID_ANY, "", wxPoint(8, 3));
  SearchPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // Skipping the event lets the default size handling run as well as this one.
    event.Skip();
    LayOutSearchPanel();
  });

  // The contents page.
  TocLabel = BoldLabel(TocPanel, "Table of Contents", wxPoint(16, 8));
  SpeedButton11 = CloseButton(TocPanel, "SpeedButton11", wxPoint(211, 2));
  SpeedButton11->SetToolTip("Close");
  bevels_[3] = new wxStaticLine(TocPanel, wxID_ANY, wxPoint(8, 24), wxSize(218, 2));
  TOCtree = new wxTreeCtrl(TocPanel, wxID_ANY, wxPoint(2, 29), wxSize(231, 350),
                           wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE,
                           wxDefaultValidator, "TOCtree");
  TOCtree->SetIndent(19);
  TOCtree->AddRoot("");
  TocPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    LayOutTocPanel();
  });

  SpeedButton10->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton10Click(); });
  SpeedButton11->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SpeedButton10Click(); });
  // WebBrowser1 is read when the button is clicked, not while the panel is being built.
  Button2->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { WebBrowser1->ShowFindDialog(); });

  SearchPanel->Hide();
  TocPanel->Hide();
  // Places the controls once now, without waiting for the first size event of either page.
  LayOutSearchPanel();
  LayOutTocPanel();
}

void MainWindow::LayOutSearchPanel() {
  const wxSize size = SearchPanel->GetClientSize();
  const int w = std::max(size.x, 1);
  const int h = std::max(size.y, 1);
  SpeedButton10->SetSize(w - 22, 2, 20, 17);
  // The lower limit of 1 matters because wx reads a size of -1 as a request for its default: a
  // page 17 wide would otherwise ask for exactly that.
  const int lineWidth = std::max(w - 18, 1);
  bevels_[0]->SetSize(8, 24, lineWidth, 2);
  bevels_[1]->SetSize(8, 80, lineWidth, 2);
  bevels_[2]->SetSize(8, 152, lineWidth, 2);
  // The height of -1 leaves the height of the field to wx.
  Edit1->SetSize(8, 104, std::max(w - 15, 1), -1);
  // Kept 7 pixels from the right edge, at least as wide as designed.
  const int buttonWidth = std::max(59, Button1->GetBestSize().x);
  Button1->SetSize(w - 7 - buttonWidth, 128, buttonWidth, 17);
  SearchTree->SetSize(0, 185, w, std::max(h - 185 - kStatusHeight, 1));
  Panel4->SetSize(0, h - kStatusHeight, w, kStatusHeight);
}

// The contents page follows the same scheme. At 236 by 381 the close button lands at 211, the line
// is 218 wide and the tree is 231 by 350, which leaves 2 pixels free below it.
void MainWindow::LayOutTocPanel() {
  const wxSize size = TocPanel->GetClientSize();
  const int w = std::max(size.x, 1);
  const int h = std::max(size.y, 1);
  SpeedButton11->SetSize(w - 25, 2, 20, 17);
  bevels_[3]->SetSize(8, 24, std::max(w - 18, 1), 2);
  TOCtree->SetSize(2, 29, std::max(w - 5, 1), std::max(h - 29 - 2, 1));
}

}  // namespace ebook
