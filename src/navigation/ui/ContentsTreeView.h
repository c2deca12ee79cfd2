#pragma once
// Mirrors the contents model into the window's tree control: the nodes with
// their pictures, and the selection both ways. The model decides; a click in
// the control selects the model's node, and every selection of the model
// (by paging, Home or code) shows in the control.

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <unordered_map>

#include "navigation/ContentsTree.h"

namespace ebook {

class ContentsTreeView {
 public:
  ContentsTreeView(wxTreeCtrl& control, ContentsTree& model);
  ~ContentsTreeView();
  ContentsTreeView(const ContentsTreeView&) = delete;
  ContentsTreeView& operator=(const ContentsTreeView&) = delete;

  // Fills the control from the model (after the model was loaded).
  void Rebuild();

  wxTreeItemId ItemOf(const ContentsNode* node) const;

 private:
  void OnModelSelection(ContentsNode* node);
  void OnControlSelection(wxTreeEvent& event);

  wxTreeCtrl& control_;
  ContentsTree& model_;
  wxImageList images_;
  std::unordered_map<const ContentsNode*, wxTreeItemId> items_;
  int listener_ = 0;
  bool mirroring_ = false;
};

}  // namespace ebook
