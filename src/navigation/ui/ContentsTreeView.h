#pragma once
// Mirrors the contents model into the window's tree control: the nodes with
// their pictures, and the selection both ways. The model decides; a click in
// the control selects the model's node, and every selection of the model
// (by paging, Home or code) shows in the control. A long contents fills the
// control in batches while the program is idle, so the first page is not
// kept waiting for it.

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <unordered_map>
#include <utility>
#include <vector>

#include "navigation/ContentsTree.h"

namespace ebook {

class ContentsTreeView {
 public:
  ContentsTreeView(wxTreeCtrl& control, ContentsTree& model);
  ~ContentsTreeView();
  ContentsTreeView(const ContentsTreeView&) = delete;
  ContentsTreeView& operator=(const ContentsTreeView&) = delete;

  // Fills the control from the model (after the model was loaded): the first
  // nodes at once, the rest when idle.
  void Rebuild();
  // Whether nodes are still waiting to be appended.
  bool filling() const { return !pending_.empty(); }

  wxTreeItemId ItemOf(const ContentsNode* node) const;

 private:
  void OnModelSelection(ContentsNode* node);
  void OnControlSelection(wxTreeEvent& event);
  void AppendPending(std::size_t count);
  void OnIdle(wxIdleEvent& event);

  wxTreeCtrl& control_;
  ContentsTree& model_;
  wxImageList images_;
  std::unordered_map<const ContentsNode*, wxTreeItemId> items_;
  // Nodes still to append, the next last, each with its parent item.
  std::vector<std::pair<ContentsNode*, wxTreeItemId>> pending_;
  bool idleBound_ = false;
  int listener_ = 0;
  bool mirroring_ = false;
};

}  // namespace ebook
