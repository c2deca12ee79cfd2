#pragma once
// Mirrors the contents model into the window's tree control: the nodes with
// their pictures, and the selection both ways. The model decides; a click in
// the control selects the model's node, and every selection of the model
// (by paging, Home or code) shows in the control.
//
// A contents of up to 2,000 nodes is in the control whole. Of a longer one
// the control holds an item only for a node that can be seen: the top-level
// nodes, and the children of a node once it opens (a selection made by the
// model opens the nodes above it). A generic tree item costs some 300 bytes,
// and a book may list a hundred thousand pages. While a filter is set, the
// control holds the nodes it lets through instead, opened. A long list of
// items goes in 2,000 at once and the rest in batches while the program is
// idle, so the first page is not kept waiting for it.

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

#include "navigation/ContentsTree.h"

namespace ebook {

class ContentsTreeView {
 public:
  ContentsTreeView(wxTreeCtrl& control, ContentsTree& model);
  ~ContentsTreeView();
  ContentsTreeView(const ContentsTreeView&) = delete;
  ContentsTreeView& operator=(const ContentsTreeView&) = delete;

  // Fills the control from the model (after the model was loaded), filtered
  // by `typed` as SetFilter says.
  void Rebuild(const std::string& typed);
  // Shows only the nodes FilterContents lets through for `typed`, or the
  // whole contents when it filters nothing. Only a view: the model and its
  // selection stay as they are.
  void SetFilter(const std::string& typed);
  // Selects (and so opens) the first node that matches the filter.
  void SelectFirstMatch();
  // Whether items are still waiting to be appended.
  bool filling() const { return !pending_.empty(); }

  // The item shown for `node`, if the control holds one.
  wxTreeItemId ItemOf(const ContentsNode* node) const;

 private:
  bool filtered() const;
  void Rebuild();
  wxTreeItemId Append(ContentsNode* node, const wxTreeItemId& parent);
  void AppendChildren(const wxTreeItemId& item, const ContentsNode& node);
  // The item of `node`, made with those above it where they are not yet.
  wxTreeItemId Reveal(const ContentsNode* node);
  void Refilled();
  void OnModelSelection(ContentsNode* node);
  void OnControlSelection(wxTreeEvent& event);
  void OnExpanding(wxTreeEvent& event);
  void MirrorExpansion(wxTreeEvent& event, bool expanded);
  void AppendPending(std::size_t count);
  void OnIdle(wxIdleEvent& event);

  wxTreeCtrl& control_;
  ContentsTree& model_;
  wxImageList images_;
  std::string filter_;
  // The item made for each node, by the node's place in reading order.
  std::vector<wxTreeItemId> items_;
  // Nodes still to append, the next last; each goes below its parent's item.
  std::vector<ContentsNode*> pending_;
  // Every node has its item, as in a contents that fits in one batch.
  bool whole_ = false;
  bool idleBound_ = false;
  int listener_ = 0;
  bool mirroring_ = false;
};

}  // namespace ebook
