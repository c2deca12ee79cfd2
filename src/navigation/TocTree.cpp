/*
 * Implements an owning tree of nodes with one selection, and packs page names into fixed-size node
 * records. Nodes are created in Attach, which marks the flat pre-order list stale; the next
 * indexed lookup rebuilds it through EnsureOrder, so a long run of adds costs a single walk.
 * NodeAt, IndexOf and the two neighbour lookups all rest on that list. Select stores the new node
 * and then calls the listeners synchronously.
 */
#include "navigation/TocTree.h"

#include <algorithm>
#include <utility>

namespace ebook {

// Both checks come before the bytes are read. A length byte of 5, for example, needs a record of
// at least 257 + 5 = 262 bytes, otherwise the result is empty.
std::string PageNameOf(const TocNode& node) {
  const auto& d = node.data;
  if (d.size() <= kTocPageLengthOffset) return {};
  const std::size_t length = d[kTocPageLengthOffset];
  if (d.size() < kTocPageNameOffset + length) return {};
  return std::string(reinterpret_cast<const char*>(d.data()) + kTocPageNameOffset, length);
}

std::vector<std::uint8_t> MakeTocRecord(std::string_view pageName) {
  std::vector<std::uint8_t> record(kTocRecordSize, 0);
  // The cap keeps the length within one byte and the name within the record: 257 + 255 is exactly
  // 512. A 300-byte name keeps its first 255 bytes.
  const std::size_t length = std::min(pageName.size(), kTocMaxPageName);
  record[kTocPageLengthOffset] = static_cast<std::uint8_t>(length);
  std::copy_n(pageName.begin(), length, record.begin() + kTocPageNameOffset);
  return record;
}

int PictureOf(const TocNode& node) {
  if (node.parent() != nullptr) return kTocPicturePage;
  return node.expanded ? kTocPictureOpenBook : kTocPictureClosedBook;
}

TocTree::~TocTree() { DestroyNodes(); }

TocTree::TocTree(TocTree&& other) noexcept
    : roots_(std::move(other.roots_)),
      count_(std::exchange(other.count_, 0)),
      selected_(std::exchange(other.selected_, nullptr)),
      orderFresh_(false) {
  other.roots_.clear();
  other.order_.clear();
  other.orderFresh_ = true;
}

TocTree& TocTree::operator=(TocTree&& other) noexcept {
  // Without this check a self-assignment would destroy the very nodes it is about to take over.
  if (this == &other) return *this;
  DestroyNodes();
  roots_ = std::move(other.roots_);
  count_ = std::exchange(other.count_, 0);
  selected_ = std::exchange(other.selected_, nullptr);
  order_.clear();
  orderFresh_ = false;
  other.roots_.clear();
  other.order_.clear();
  other.orderFresh_ = true;
  return *this;
}

// Unlinks children before their parent dies, so a deep chain does not turn
// into a deep chain of destructor calls.
void TocTree::DestroyNodes() {
  std::vector<std::unique_ptr<TocNode>> pending = std::move(roots_);
  roots_.clear();
  while (!pending.empty()) {
    std::unique_ptr<TocNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
  count_ = 0;
  order_.clear();
  orderFresh_ = true;
}

void TocTree::Clear() {
  // The nodes go first, so listeners told of the empty selection already see an empty tree. Select
  // merely compares the old pointer and does not follow it.
  DestroyNodes();
  Select(nullptr);
}

TocNode* TocTree::Attach(TocNode* parent, std::string caption) {
  auto& siblings = parent ? parent->children_ : roots_;
  std::unique_ptr<TocNode> node(new TocNode());
  node->caption = std::move(caption);
  node->parent_ = parent;
  // Read before the push, so the current size is the position the new node will take.
  node->siblingIndex_ = siblings.size();
  node->level_ = parent ? parent->level_ + 1 : 0;
  siblings.push_back(std::move(node));
  ++count_;
  orderFresh_ = false;
  return siblings.back().get();
}

TocNode* TocTree::AddTopLevel(std::string caption) { return Attach(nullptr, std::move(caption)); }

TocNode* TocTree::AddChild(TocNode* parent, std::string caption) {
  return Attach(parent, std::move(caption));
}

void TocTree::EnsureOrder() const {
  if (orderFresh_) return;
  order_.clear();
  order_.reserve(count_);
  std::vector<TocNode*> stack;
  // Pushed in reverse because the stack hands back the last entry first. Roots A (with children B
  // and C) and D come out as A 0, B 1, C 2, D 3.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    TocNode* node = stack.back();
    stack.pop_back();
    node->order_ = order_.size();
    order_.push_back(node);
    for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  orderFresh_ = true;
}

TocNode* TocTree::First() const { return roots_.empty() ? nullptr : roots_.front().get(); }

TocNode* TocTree::NodeAt(std::size_t index) const {
  EnsureOrder();
  return index < order_.size() ? order_[index] : nullptr;
}

std::size_t TocTree::IndexOf(const TocNode& node) const {
  EnsureOrder();
  return node.order_;
}

TocNode* TocTree::Successor(const TocNode& node) const { return NodeAt(IndexOf(node) + 1); }

TocNode* TocTree::Predecessor(const TocNode& node) const {
  const std::size_t index = IndexOf(node);
  return index == 0 ? nullptr : NodeAt(index - 1);
}

void TocTree::Select(TocNode* node) {
  if (node == selected_) return;
  // Stored before the listeners run, so a listener asking Selected() gets the new node.
  selected_ = node;
  // A listener may select again; the later change has then told everyone
  // about the newer selection, so the older notification stops there.
  const auto listeners = listeners_;
  for (const auto& entry : listeners) {
    entry.second(node);
    if (selected_ != node) break;
  }
}

int TocTree::AddSelectionListener(SelectionListener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void TocTree::RemoveSelectionListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace ebook
