/*
 * Keeps a tree control and a contents model in step. Rebuild creates an item for each model node
 * and records it in items_, which later turns a model selection into a control item; the reverse
 * way goes through the node pointer stored in the item. A click goes to the model first, and the
 * model's listener then updates the control. The mirroring_ flag marks changes made by this code,
 * so their selection events are not taken for clicks.
 */
#include "navigation/ui/ContentsTreeView.h"

#include <vector>

#include "common/ui/BookText.h"
#include "navigation/ui/ContentsPictures.h"

namespace ebook {

namespace {

// Carries the model node an item stands for.
class NodeData : public wxTreeItemData {
 public:
  explicit NodeData(TocNode* node) : node(node) {}
  TocNode* node;
};

}  // namespace

ContentsTreeView::ContentsTreeView(wxTreeCtrl& control, TocTree& model)
    : control_(control), model_(model), images_(16, 16, true, 3) {
  // Added in the order 0, 1, 2, so that a position in the list equals the picture constant used
  // for the items.
  for (int i = 0; i < 3; ++i) images_.Add(ContentsPicture(i));
  control_.SetImageList(&images_);
  control_.Bind(wxEVT_TREE_SEL_CHANGED, &ContentsTreeView::OnControlSelection, this);
  control_.Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) {
    // The hidden root carries no NodeData, so the cast gives null and the event is ignored.
    if (auto* data = dynamic_cast<NodeData*>(control_.GetItemData(e.GetItem())))
      data->node->expanded = true;
  });
  control_.Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) {
    if (auto* data = dynamic_cast<NodeData*>(control_.GetItemData(e.GetItem())))
      data->node->expanded = false;
  });
  listener_ = model_.AddSelectionListener([this](TocNode* node) { OnModelSelection(node); });
}

ContentsTreeView::~ContentsTreeView() {
  model_.RemoveSelectionListener(listener_);
  control_.Unbind(wxEVT_TREE_SEL_CHANGED, &ContentsTreeView::OnControlSelection, this);
  // SetImageList leaves ownership with the view, so the control must let go of images_ before that
  // member is destroyed.
  control_.SetImageList(nullptr);
}

void ContentsTreeView::Rebuild() {
  // Deleting and adding items can raise selection events, which must not reach the model.
  mirroring_ = true;
  control_.DeleteAllItems();
  items_.clear();
  const wxTreeItemId root = control_.AddRoot("");
  // Iterative: a contents stream may nest deeply.
  std::vector<std::pair<TocNode*, wxTreeItemId>> pending;
  // Reversed for the stack, so siblings are appended in model order and a parent's item exists
  // before its children need it.
  for (auto it = model_.topLevel().rbegin(); it != model_.topLevel().rend(); ++it)
    pending.emplace_back(it->get(), root);
  while (!pending.empty()) {
    auto [node, parent] = pending.back();
    pending.pop_back();
    const bool top = node->parent() == nullptr;
    // The control owns the NodeData and deletes it with the item; the node inside still belongs to
    // the model. An image of -1 for the selected state means the normal picture is used.
    const wxTreeItemId item =
        control_.AppendItem(parent, ToWx(node->caption),
                            top ? kTocPictureClosedBook : kTocPicturePage, -1, new NodeData(node));
    if (top) control_.SetItemImage(item, kTocPictureOpenBook, wxTreeItemIcon_Expanded);
    items_[node] = item;
    for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
      pending.emplace_back(it->get(), item);
  }
  mirroring_ = false;
  // Selection events were ignored during the refill, so the model's current selection is applied
  // now.
  OnModelSelection(model_.Selected());
}

wxTreeItemId ContentsTreeView::ItemOf(const TocNode* node) const {
  const auto found = items_.find(node);
  return found == items_.end() ? wxTreeItemId() : found->second;
}

void ContentsTreeView::OnModelSelection(TocNode* node) {
  mirroring_ = true;
  const wxTreeItemId item = ItemOf(node);
  if (item.IsOk()) {
    if (control_.GetSelection() != item) control_.SelectItem(item);
    // This may expand closed ancestors; the expand handler does not look at mirroring_, so their
    // expanded flags are still updated.
    control_.EnsureVisible(item);
  } else {
    // A single-selection tree keeps its current item through UnselectAll.
    control_.Unselect();
    control_.UnselectAll();
  }
  mirroring_ = false;
}

void ContentsTreeView::OnControlSelection(wxTreeEvent& event) {
  if (mirroring_) return;
  const wxTreeItemId item = event.GetItem();
  auto* data = item.IsOk() ? dynamic_cast<NodeData*>(control_.GetItemData(item)) : nullptr;
  // The model's listener calls back into OnModelSelection before this returns; the clicked item is
  // already current there, so it is not selected again.
  model_.Select(data ? data->node : nullptr);
}

}  // namespace ebook
