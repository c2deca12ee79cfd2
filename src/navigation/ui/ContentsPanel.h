#pragma once
// The contents page of the side panel: its caption, close button, a field
// that filters the contents as the reader types (only what is shown: paging
// still follows the whole contents; Enter opens the first match, Down goes
// on to the tree) and the tree that mirrors the book's contents model.

#include <wx/panel.h>

#include <memory>

class wxStaticLine;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;

namespace ebook {

class ContentsTreeView;
class FlatButton;
class ContentsTree;

class ContentsPanel : public wxPanel {
 public:
  explicit ContentsPanel(wxWindow* parent);
  ~ContentsPanel() override;

  // Shows `model` in the tree (after the model was loaded); the tree follows
  // the model's selection from then on. `model` must outlive the panel.
  void ShowContents(ContentsTree& model);
  // Keeps the controls at the edges they are anchored to.
  void LayOut();
  void FocusTree();
  // The title over the tree, the book's where it sets one; before
  // ShowContents, which names the tree after it.
  void SetTitle(const wxString& title);
  // The hint in the filter field, which also names it to a screen reader.
  void SetFilterHint(const wxString& hint);
  wxStaticText& title() const { return *title_; }
  // Escape while the keyboard is in the filter field and it holds text:
  // clears it and shows the whole contents. True when it did.
  bool ClearFilterOnEscape();

  wxTextCtrl& filterField() const { return *filter_; }
  wxTreeCtrl& tree() const { return *tree_; }
  FlatButton& closeButton() const { return *closeButton_; }

 private:
  void Refilter();

  wxStaticText* title_ = nullptr;
  FlatButton* closeButton_ = nullptr;
  wxStaticLine* rule_ = nullptr;
  wxTextCtrl* filter_ = nullptr;
  wxTreeCtrl* tree_ = nullptr;
  std::unique_ptr<ContentsTreeView> view_;
};

}  // namespace ebook
