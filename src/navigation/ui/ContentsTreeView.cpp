#include "navigation/ui/ContentsTreeView.h"

#include <wx/app.h>

#include <vector>

#include "common/ui/BookText.h"
#include "navigation/ui/ContentsPictures.h"

namespace ebook {

namespace {

// Carries the model node an item stands for.
class NodeData : public wxTreeItemData {
 public:
  explicit NodeData(ContentsNode* node) : node(node) {}
  ContentsNode* node;
};

// A contents of this many nodes is in the control as soon as it is shown;
// a longer one grows by this many at a time while the program is idle.
constexpr std::size_t kNodesPerBatch = 2000;

}  // namespace

ContentsTreeView::ContentsTreeView(wxTreeCtrl& control, ContentsTree& model)
    : control_(control), model_(model), images_(16, 16, true, 3) {
  for (int i = 0; i < 3; ++i) images_.Add(ContentsPicture(i));
  control_.SetImageList(&images_);
  control_.Bind(wxEVT_TREE_SEL_CHANGED, &ContentsTreeView::OnControlSelection, this);
  control_.Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) {
    if (auto* data = dynamic_cast<NodeData*>(control_.GetItemData(e.GetItem())))
      data->node->expanded = true;
  });
  control_.Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) {
    if (auto* data = dynamic_cast<NodeData*>(control_.GetItemData(e.GetItem())))
      data->node->expanded = false;
  });
  listener_ = model_.AddSelectionListener([this](ContentsNode* node) { OnModelSelection(node); });
}

ContentsTreeView::~ContentsTreeView() {
  if (idleBound_ && wxTheApp) wxTheApp->Unbind(wxEVT_IDLE, &ContentsTreeView::OnIdle, this);
  model_.RemoveSelectionListener(listener_);
  control_.Unbind(wxEVT_TREE_SEL_CHANGED, &ContentsTreeView::OnControlSelection, this);
  control_.SetImageList(nullptr);
}

void ContentsTreeView::Rebuild() {
  mirroring_ = true;
  control_.DeleteAllItems();
  items_.clear();
  pending_.clear();
  const wxTreeItemId root = control_.AddRoot("");
  for (auto it = model_.topLevel().rbegin(); it != model_.topLevel().rend(); ++it)
    pending_.emplace_back(it->get(), root);
  mirroring_ = false;
  AppendPending(kNodesPerBatch);
  if (filling() && !idleBound_ && wxTheApp) {
    wxTheApp->Bind(wxEVT_IDLE, &ContentsTreeView::OnIdle, this);
    idleBound_ = true;
  }
  if (!filling()) OnModelSelection(model_.Selected());
}

void ContentsTreeView::AppendPending(std::size_t count) {
  // Iterative, in the model's order: a contents stream may nest deeply.
  mirroring_ = true;
  for (; count > 0 && !pending_.empty(); --count) {
    auto [node, parent] = pending_.back();
    pending_.pop_back();
    const bool top = node->parent() == nullptr;
    const wxTreeItemId item = control_.AppendItem(
        parent, ToWx(node->caption), top ? kContentsPictureClosedBook : kContentsPicturePage, -1,
        new NodeData(node));
    if (top) control_.SetItemImage(item, kContentsPictureOpenBook, wxTreeItemIcon_Expanded);
    items_[node] = item;
    for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
      pending_.emplace_back(it->get(), item);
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
  OnModelSelection(model_.Selected());
}

wxTreeItemId ContentsTreeView::ItemOf(const ContentsNode* node) const {
  const auto found = items_.find(node);
  return found == items_.end() ? wxTreeItemId() : found->second;
}

void ContentsTreeView::OnModelSelection(ContentsNode* node) {
  mirroring_ = true;
  const wxTreeItemId item = ItemOf(node);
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
  if (mirroring_) return;
  const wxTreeItemId item = event.GetItem();
  auto* data = item.IsOk() ? dynamic_cast<NodeData*>(control_.GetItemData(item)) : nullptr;
  model_.Select(data ? data->node : nullptr);
}

}  // namespace ebook
