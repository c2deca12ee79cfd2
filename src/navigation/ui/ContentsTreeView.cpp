#include "navigation/ui/ContentsTreeView.h"

#include <wx/app.h>

#include <algorithm>

#include "common/ui/BookText.h"
#include "navigation/ContentsFilter.h"
#include "navigation/ui/ContentsPictures.h"

namespace ebook {

namespace {

// Carries the model node an item stands for.
class NodeData : public wxTreeItemData {
 public:
  explicit NodeData(ContentsNode* node) : node(node) {}
  ContentsNode* node;
};

// This many items are in the control as soon as it is shown; more grow by
// this many at a time while the program is idle.
constexpr std::size_t kNodesPerBatch = 2000;

ContentsNode* NodeOf(const wxTreeCtrl& control, const wxTreeItemId& item) {
  auto* data = item.IsOk() ? dynamic_cast<NodeData*>(control.GetItemData(item)) : nullptr;
  return data ? data->node : nullptr;
}

}  // namespace

ContentsTreeView::ContentsTreeView(wxTreeCtrl& control, ContentsTree& model)
    : control_(control), model_(model), images_(16, 16, true, 3) {
  for (int i = 0; i < 3; ++i) images_.Add(ContentsPicture(i));
  control_.SetImageList(&images_);
  control_.Bind(wxEVT_TREE_SEL_CHANGED, &ContentsTreeView::OnControlSelection, this);
  control_.Bind(wxEVT_TREE_ITEM_EXPANDING, &ContentsTreeView::OnExpanding, this);
  control_.Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) { MirrorExpansion(e, true); });
  control_.Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) { MirrorExpansion(e, false); });
  listener_ = model_.AddSelectionListener([this](ContentsNode* node) { OnModelSelection(node); });
}

ContentsTreeView::~ContentsTreeView() {
  if (idleBound_ && wxTheApp) wxTheApp->Unbind(wxEVT_IDLE, &ContentsTreeView::OnIdle, this);
  model_.RemoveSelectionListener(listener_);
  control_.Unbind(wxEVT_TREE_SEL_CHANGED, &ContentsTreeView::OnControlSelection, this);
  control_.Unbind(wxEVT_TREE_ITEM_EXPANDING, &ContentsTreeView::OnExpanding, this);
  control_.SetImageList(nullptr);
}

bool ContentsTreeView::filtered() const { return FiltersContents(filter_); }

void ContentsTreeView::SetFilter(const std::string& typed) {
  if (typed == filter_) return;
  const bool wasFiltered = filtered();
  filter_ = typed;
  if (wasFiltered || filtered()) Rebuild();
}

void ContentsTreeView::Rebuild(const std::string& typed) {
  filter_ = typed;
  Rebuild();
}

void ContentsTreeView::Rebuild() {
  mirroring_ = true;
  control_.DeleteAllItems();
  items_.assign(model_.Count(), wxTreeItemId());
  pending_.clear();
  control_.AddRoot("");
  if (filtered()) {
    pending_ = FilterContents(model_, filter_);
    std::reverse(pending_.begin(), pending_.end());
  } else {
    for (ContentsNode* node : model_.topLevel()) pending_.push_back(node);
    std::reverse(pending_.begin(), pending_.end());
  }
  // A contents that fits in one batch goes in whole.
  whole_ = !filtered() && model_.Count() <= kNodesPerBatch;
  mirroring_ = false;
  AppendPending(kNodesPerBatch);
  if (filling() && !idleBound_ && wxTheApp) {
    wxTheApp->Bind(wxEVT_IDLE, &ContentsTreeView::OnIdle, this);
    idleBound_ = true;
  }
  if (!filling()) Refilled();
}

// The whole contents comes back opened as the reader left it, with the
// node of the page shown selected.
void ContentsTreeView::Refilled() {
  if (!filtered()) {
    for (std::size_t i = 0; i < model_.Count(); ++i) {
      ContentsNode* node = model_.NodeAt(i);
      if (!node->expanded || node->children().empty()) continue;
      const wxTreeItemId item = Reveal(node);
      if (!item.IsOk()) continue;
      AppendChildren(item, *node);
      control_.Expand(item);
    }
  }
  OnModelSelection(model_.Selected());
}

void ContentsTreeView::SelectFirstMatch() {
  if (ContentsNode* node = FirstContentsMatch(model_, filter_)) model_.Select(node);
}

wxTreeItemId ContentsTreeView::Append(ContentsNode* node, const wxTreeItemId& parent) {
  const bool top = node->parent() == nullptr;
  const wxTreeItemId item = control_.AppendItem(
      parent, ToWx(std::string(node->caption())),
      top ? kContentsPictureClosedBook : kContentsPicturePage, -1, new NodeData(node));
  if (top) control_.SetItemImage(item, kContentsPictureOpenBook, wxTreeItemIcon_Expanded);
  // Its children are made when it opens.
  if (!filtered() && !whole_ && !node->children().empty()) control_.SetItemHasChildren(item, true);
  items_[model_.IndexOf(*node)] = item;
  return item;
}

void ContentsTreeView::AppendChildren(const wxTreeItemId& item, const ContentsNode& node) {
  if (control_.GetChildrenCount(item, false) > 0) return;
  mirroring_ = true;
  for (ContentsNode* child : node.children()) Append(child, item);
  mirroring_ = false;
}

void ContentsTreeView::AppendPending(std::size_t count) {
  mirroring_ = true;
  for (; count > 0 && !pending_.empty(); --count) {
    ContentsNode* node = pending_.back();
    pending_.pop_back();
    const wxTreeItemId parent = ItemOf(node->parent());
    Append(node, parent.IsOk() ? parent : control_.GetRootItem());
    if (whole_) {
      const auto first = pending_.size();
      for (ContentsNode* child : node->children()) pending_.push_back(child);
      std::reverse(pending_.begin() + static_cast<std::ptrdiff_t>(first), pending_.end());
    }
    // A filtered view shows every node it lets through.
    if (filtered() && parent.IsOk() && !control_.IsExpanded(parent)) control_.Expand(parent);
  }
  mirroring_ = false;
}

void ContentsTreeView::OnIdle(wxIdleEvent& event) {
  event.Skip();
  AppendPending(kNodesPerBatch);
  if (filling()) {
    event.RequestMore();
    return;
  }
  wxTheApp->Unbind(wxEVT_IDLE, &ContentsTreeView::OnIdle, this);
  idleBound_ = false;
  // A selection made while filling shows now.
  Refilled();
}

wxTreeItemId ContentsTreeView::ItemOf(const ContentsNode* node) const {
  if (node == nullptr) return {};
  const std::size_t index = model_.IndexOf(*node);
  return index < items_.size() ? items_[index] : wxTreeItemId();
}

wxTreeItemId ContentsTreeView::Reveal(const ContentsNode* node) {
  if (node == nullptr || filtered()) return ItemOf(node);
  std::vector<const ContentsNode*> above;
  for (const ContentsNode* p = node->parent(); p != nullptr; p = p->parent()) above.push_back(p);
  for (auto it = above.rbegin(); it != above.rend(); ++it) {
    const wxTreeItemId item = ItemOf(*it);
    if (!item.IsOk()) return {};  // its top-level node is still to come
    AppendChildren(item, **it);
  }
  return ItemOf(node);
}

void ContentsTreeView::OnModelSelection(ContentsNode* node) {
  const wxTreeItemId item = Reveal(node);
  mirroring_ = true;
  if (item.IsOk()) {
    if (control_.GetSelection() != item) control_.SelectItem(item);
    control_.EnsureVisible(item);
  } else {
    // A single-selection tree keeps its current item through UnselectAll.
    control_.Unselect();
    control_.UnselectAll();
  }
  mirroring_ = false;
}

void ContentsTreeView::OnControlSelection(wxTreeEvent& event) {
  // The control selects its hidden root by itself when the idle time comes
  // and it has no selection (the model's node is filtered out, or not in
  // yet): that is no choice of the reader's.
  if (mirroring_ || event.GetItem() == control_.GetRootItem()) return;
  model_.Select(NodeOf(control_, event.GetItem()));
}

void ContentsTreeView::OnExpanding(wxTreeEvent& event) {
  event.Skip();
  if (filtered()) return;
  if (const ContentsNode* node = NodeOf(control_, event.GetItem()))
    AppendChildren(event.GetItem(), *node);
}

void ContentsTreeView::MirrorExpansion(wxTreeEvent& event, bool expanded) {
  event.Skip();
  // The model keeps how the reader left the whole contents.
  if (filtered()) return;
  if (ContentsNode* node = NodeOf(control_, event.GetItem())) node->expanded = expanded;
}

}  // namespace ebook
