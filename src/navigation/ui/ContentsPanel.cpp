/*
 * Builds the contents page and passes what the reader does in it to a ContentsTreeView, which
 * fills the tree and keeps it in step with the model. The view exists only from the first
 * ShowContents on; until then typing and Enter change nothing in the tree. After that, each text
 * change goes through Refilter to the view.
 */
#include "navigation/ui/ContentsPanel.h"

#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "common/ui/Accessible.h"
#include "common/ui/BookText.h"
#include "common/ui/FlatButton.h"
#include "common/ui/PanelParts.h"
#include "common/ui/UserMessages.h"
#include "navigation/ui/ContentsTreeView.h"
#include "settings/ViewerTexts.h"

namespace ebook {

ContentsPanel::ContentsPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "contents") {
  title_ = MakeBoldCaption(this, "Table of Contents", wxPoint(16, 8));
  closeButton_ = MakeCloseButton(this, "closeContents", wxPoint(211, 2));
  rule_ = new wxStaticLine(this, wxID_ANY, wxPoint(8, 24), wxSize(218, 2));
  filter_ = new wxTextCtrl(this, wxID_ANY, "", wxPoint(8, kPanelFilterTop),
                           wxSize(221, kPanelFilterHeight), wxTE_PROCESS_ENTER, wxDefaultValidator,
                           "contentsFilter");
  SetFilterHint(ToWx(ViewerTexts().contentsfilter));
  tree_ = new wxTreeCtrl(this, wxID_ANY, wxPoint(2, kPanelListTop), wxSize(231, 350),
                         wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE,
                         wxDefaultValidator, "contentsTree");
  tree_->SetIndent(19);
  tree_->AddRoot("");
  filter_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Guarded([this] { Refilter(); }); });
  filter_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
    Guarded([this] {
      if (view_) view_->SelectFirstMatch();
    });
  });
  // Down goes on from the field to what it let through.
  filter_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    // Down is not skipped, so the field doesn't handle it too; other keys must be, or typing would
    // stop working.
    if (event.GetKeyCode() == WXK_DOWN && event.GetModifiers() == wxMOD_NONE)
      tree_->SetFocus();
    else
      event.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    LayOut();
  });
  Hide();
  // Comes last because LayOut dereferences the button, rule, field and tree made above.
  LayOut();
}

// Defined here, where ContentsTreeView is a complete type, as unique_ptr needs. The view goes
// before the base class destroys the child windows, so its destructor can still unbind from the
// tree.
ContentsPanel::~ContentsPanel() = default;

void ContentsPanel::ShowContents(ContentsTree& model) {
  // The view keeps the first model it is given; later calls only rebuild from that one, so they
  // must pass the same model.
  if (!view_) {
    view_ = std::make_unique<ContentsTreeView>(*tree_, model);
    // After the view: the screen reader hears of a selection before the
    // view acts on it.
    DescribeTreeForAccessibility(*tree_, title_->GetLabel());
  }
  // What the reader typed before the contents came filters them now.
  view_->Rebuild(FromWx(filter_->GetValue()));
}

void ContentsPanel::Refilter() {
  if (view_) view_->SetFilter(FromWx(filter_->GetValue()));
}

bool ContentsPanel::ClearFilterOnEscape() {
  // False leaves the key for the caller to handle, as when the field is already empty.
  if (wxWindow::FindFocus() != filter_ || filter_->IsEmpty()) return false;
  filter_->Clear();  // the text event shows the whole contents
  return true;
}

void ContentsPanel::LayOut() { LayOutFilteredPage(*this, *closeButton_, *rule_, *filter_, *tree_); }

void ContentsPanel::FocusTree() { tree_->SetFocus(); }

void ContentsPanel::SetTitle(const wxString& title) { RelabelBoldCaption(*title_, title); }

void ContentsPanel::SetFilterHint(const wxString& hint) {
  filter_->SetHint(hint);
  DescribeForAccessibility(*filter_, AccessibleRole::kTextField, hint, "");
}

}  // namespace ebook
