/*
 * Keeps a tree of owned nodes, a lazily built pre-order index over it, and one selected node whose
 * changes are passed to listeners. Nodes are only ever appended, and each append marks the index
 * stale; the next positional lookup rebuilds it, and neighbour steps are index lookups plus or
 * minus one. Teardown and the index walk both use an explicit stack, so depth costs heap rather
 * than call stack. The free functions read and write the fixed page-name record a node carries.
 */
#include "navigation/ContentsTree.h"

#include <algorithm>
#include <utility>

namespace ebook {

std::string PageNameOf(const ContentsNode& node) {
  const auto& d = node.data;
  if (d.size() <= kContentsPageLengthOffset) return {};
  const std::size_t length = d[kContentsPageLengthOffset];
  // The length byte is checked against the bytes present before the name is read: a length of 5
  // needs at least 257 + 5 = 262 bytes.
  if (d.size() < kContentsPageNameOffset + length) return {};
  return std::string(reinterpret_cast<const char*>(d.data()) + kContentsPageNameOffset, length);
}

std::vector<std::uint8_t> MakeContentsRecord(std::string_view pageName) {
  std::vector<std::uint8_t> record(kContentsRecordSize, 0);
  // The cap keeps the length within its single byte and ends the longest name exactly at the
  // record's end, 257 + 255 = 512.
  const std::size_t length = std::min(pageName.size(), kContentsMaxPageName);
  record[kContentsPageLengthOffset] = static_cast<std::uint8_t>(length);
  std::copy_n(pageName.begin(), length, record.begin() + kContentsPageNameOffset);
  return record;
}

int PictureOf(const ContentsNode& node) {
  if (node.parent() != nullptr) return kContentsPicturePage;
  return node.expanded ? kContentsPictureOpenBook : kContentsPictureClosedBook;
}

ContentsTree::~ContentsTree() { DestroyNodes(); }

// Only the owning pointers move, so node addresses stay valid; the order cache is not carried over
// and is rebuilt on the next lookup.
ContentsTree::ContentsTree(ContentsTree&& other) noexcept
    : roots_(std::move(other.roots_)),
      count_(std::exchange(other.count_, 0)),
      selected_(std::exchange(other.selected_, nullptr)),
      orderFresh_(false) {
  other.roots_.clear();
  other.order_.clear();
  other.orderFresh_ = true;
}

ContentsTree& ContentsTree::operator=(ContentsTree&& other) noexcept {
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
void ContentsTree::DestroyNodes() {
  std::vector<std::unique_ptr<ContentsNode>> pending = std::move(roots_);
  roots_.clear();
  while (!pending.empty()) {
    std::unique_ptr<ContentsNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
  count_ = 0;
  order_.clear();
  orderFresh_ = true;
}

void ContentsTree::Clear() {
  DestroyNodes();
  // Runs after the nodes are gone, so listeners see an empty tree; the old pointer is only
  // compared, not followed.
  Select(nullptr);
}

ContentsNode* ContentsTree::Attach(ContentsNode* parent, std::string caption) {
  auto& siblings = parent ? parent->children_ : roots_;
  std::unique_ptr<ContentsNode> node(new ContentsNode());
  node->caption = std::move(caption);
  node->parent_ = parent;
  node->siblingIndex_ = siblings.size();
  node->level_ = parent ? parent->level_ + 1 : 0;
  siblings.push_back(std::move(node));
  ++count_;
  orderFresh_ = false;
  return siblings.back().get();
}

ContentsNode* ContentsTree::AddTopLevel(std::string caption) {
  return Attach(nullptr, std::move(caption));
}

ContentsNode* ContentsTree::AddChild(ContentsNode* parent, std::string caption) {
  return Attach(parent, std::move(caption));
}

void ContentsTree::EnsureOrder() const {
  if (orderFresh_) return;
  order_.clear();
  order_.reserve(count_);
  std::vector<ContentsNode*> stack;
  // Pushed in reverse so the first sibling is popped first. With roots A and D, and B and C under
  // A, the stack goes D A, then D C B, giving A B C D.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    ContentsNode* node = stack.back();
    stack.pop_back();
    node->order_ = order_.size();
    order_.push_back(node);
    for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  orderFresh_ = true;
}

ContentsNode* ContentsTree::First() const {
  return roots_.empty() ? nullptr : roots_.front().get();
}

ContentsNode* ContentsTree::NodeAt(std::size_t index) const {
  EnsureOrder();
  return index < order_.size() ? order_[index] : nullptr;
}

std::size_t ContentsTree::IndexOf(const ContentsNode& node) const {
  EnsureOrder();
  return node.order_;
}

ContentsNode* ContentsTree::Successor(const ContentsNode& node) const {
  return NodeAt(IndexOf(node) + 1);
}

ContentsNode* ContentsTree::Predecessor(const ContentsNode& node) const {
  const std::size_t index = IndexOf(node);
  return index == 0 ? nullptr : NodeAt(index - 1);
}

void ContentsTree::Select(ContentsNode* node) {
  if (node == selected_) return;
  // Stored before anyone is told, so a nested call compares against the new selection.
  selected_ = node;
  // A listener may select again; the later change has then told everyone
  // about the newer selection, so the older notification stops there.
  const auto listeners = listeners_;
  // Walks a copy, so a listener may add or remove listeners meanwhile; such changes take effect
  // from the next notification.
  for (const auto& entry : listeners) {
    entry.second(node);
    if (selected_ != node) break;
  }
}

int ContentsTree::AddSelectionListener(SelectionListener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void ContentsTree::RemoveSelectionListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace ebook
