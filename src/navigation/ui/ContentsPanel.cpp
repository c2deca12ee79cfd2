#include "navigation/ui/ContentsPanel.h"

#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include <algorithm>

#include "common/ui/Accessible.h"
#include "common/ui/FlatButton.h"
#include "common/ui/PanelParts.h"
#include "navigation/ui/ContentsTreeView.h"

namespace ebook {

ContentsPanel::ContentsPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "contents") {
  title_ = MakeBoldCaption(this, "Table of Contents", wxPoint(16, 8));
  closeButton_ = MakeCloseButton(this, "closeContents", wxPoint(211, 2));
  rule_ = new wxStaticLine(this, wxID_ANY, wxPoint(8, 24), wxSize(218, 2));
  tree_ = new wxTreeCtrl(this, wxID_ANY, wxPoint(2, 29), wxSize(231, 350),
                         wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE,
                         wxDefaultValidator, "contentsTree");
  tree_->SetIndent(19);
  tree_->AddRoot("");
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    LayOut();
  });
  Hide();
  LayOut();
}

ContentsPanel::~ContentsPanel() = default;

void ContentsPanel::ShowContents(ContentsTree& model) {
  if (!view_) {
    view_ = std::make_unique<ContentsTreeView>(*tree_, model);
    // After the view: the screen reader hears of a selection before the
    // view acts on it.
    DescribeTreeForAccessibility(*tree_, title_->GetLabel());
  }
  view_->Rebuild();
}

void ContentsPanel::LayOut() {
  const wxSize size = GetClientSize();
  const int w = std::max(size.x, 1);
  const int h = std::max(size.y, 1);
  closeButton_->SetSize(w - 25, 2, 20, 17);
  rule_->SetSize(8, 24, std::max(w - 18, 1), 2);
  tree_->SetSize(2, 29, std::max(w - 5, 1), std::max(h - 29 - 2, 1));
}

void ContentsPanel::FocusTree() { tree_->SetFocus(); }

void ContentsPanel::SetTitle(const wxString& title) { RelabelBoldCaption(*title_, title); }

}  // namespace ebook
