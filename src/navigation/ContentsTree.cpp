/*
 * Stores the nodes of a contents tree in growing blocks and links them to parent and siblings,
 * with captions and page names packed into shared text blocks. AddChild does the building: it
 * takes the page name out of the record, gets a node and text space, then links the node in last
 * place. Positions in reading order come from an index that adding a node makes stale and the next
 * lookup rebuilds. Clearing and moving must keep blocks, links, counters, selection and that index
 * in step.
 */
#include "navigation/ContentsTree.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ebook {

namespace {

// Nodes come in blocks that grow to this many; text in blocks of this many
// bytes (a longer text gets a block of its own).
constexpr std::size_t kMaxNodesPerBlock = 4096;
constexpr std::size_t kFirstNodesPerBlock = 16;
constexpr std::size_t kTextBlockSize = 64 * 1024;

// Clamps instead of wrapping: 4294967296 becomes 4294967295, not 0.
std::uint32_t Narrow(std::size_t value) {
  return static_cast<std::uint32_t>(
      std::min<std::size_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

// A record cut off before the name ends gives no page rather than a partial name: with 260 bytes
// and a length byte of 5, the name would need 262, so the result is empty. The result points into
// the record and lasts only as long as its bytes.
std::string_view PageNameInRecord(std::string_view record) {
  if (record.size() <= kContentsPageLengthOffset) return {};
  // Through unsigned char, lengths of 128 and more stay positive where char is signed.
  const std::size_t length = static_cast<unsigned char>(record[kContentsPageLengthOffset]);
  if (record.size() < kContentsPageNameOffset + length) return {};
  return record.substr(kContentsPageNameOffset, length);
}

std::string PageNameOf(const ContentsNode& node) { return std::string(node.pageName()); }

// A 9-byte name puts 9 at offset 256 and fills offsets 257 to 265. The longest name, 255 bytes,
// ends exactly at the record's last byte.
std::vector<std::uint8_t> MakeContentsRecord(std::string_view pageName) {
  std::vector<std::uint8_t> record(kContentsRecordSize, 0);
  const std::size_t length = std::min(pageName.size(), kContentsMaxPageName);
  record[kContentsPageLengthOffset] = static_cast<std::uint8_t>(length);
  std::copy_n(pageName.begin(), length, record.begin() + kContentsPageNameOffset);
  return record;
}

int PictureOf(const ContentsNode& node) {
  if (node.parent() != nullptr) return kContentsPicturePage;
  return node.expanded ? kContentsPictureOpenBook : kContentsPictureClosedBook;
}

// Unlike Clear, destruction tells no listener.
ContentsTree::~ContentsTree() = default;

ContentsTree::ContentsTree(ContentsTree&& other) noexcept { *this = std::move(other); }

ContentsTree& ContentsTree::operator=(ContentsTree&& other) noexcept {
  if (this == &other) return *this;
  // Moving the vectors hands over the heap blocks themselves, so node addresses, links and text
  // pointers stay valid. Nodes this tree held before are freed here, and pointers to them with
  // them.
  nodeBlocks_ = std::move(other.nodeBlocks_);
  nodesInLastBlock_ = std::exchange(other.nodesInLastBlock_, 0);
  lastBlockCapacity_ = std::exchange(other.lastBlockCapacity_, 0);
  textBlocks_ = std::move(other.textBlocks_);
  textLeftInBlock_ = std::exchange(other.textLeftInBlock_, 0);
  textFree_ = std::exchange(other.textFree_, nullptr);
  firstRoot_ = std::exchange(other.firstRoot_, nullptr);
  lastRoot_ = std::exchange(other.lastRoot_, nullptr);
  rootCount_ = std::exchange(other.rootCount_, 0);
  count_ = std::exchange(other.count_, 0);
  selected_ = std::exchange(other.selected_, nullptr);
  // The index is not carried over; it counts as fresh only when there are no nodes to list.
  order_.clear();
  orderFresh_ = count_ == 0;
  other.DestroyNodes();
  return *this;
}

// Nodes hold no more than pointers into the blocks, so freeing the blocks
// frees a tree of any depth without recursion.
void ContentsTree::DestroyNodes() {
  nodeBlocks_.clear();
  nodesInLastBlock_ = lastBlockCapacity_ = 0;
  textBlocks_.clear();
  textLeftInBlock_ = 0;
  textFree_ = nullptr;
  firstRoot_ = lastRoot_ = nullptr;
  rootCount_ = count_ = 0;
  order_.clear();
  order_.shrink_to_fit();
  orderFresh_ = true;
}

void ContentsTree::Clear() {
  // Nodes go first, so listeners find an empty tree. Until Select runs, selected_ may hold a freed
  // node's address, which Select only compares and never follows.
  DestroyNodes();
  Select(nullptr);
}

ContentsNode* ContentsTree::NewNode() {
  // Also true at the start, when both are 0. Blocks hold 16, 32, 64 nodes and so on up to 4096. A
  // full block is never enlarged, since that would move its nodes.
  if (nodesInLastBlock_ == lastBlockCapacity_) {
    lastBlockCapacity_ = lastBlockCapacity_ == 0
                             ? kFirstNodesPerBlock
                             : std::min(2 * lastBlockCapacity_, kMaxNodesPerBlock);
    nodeBlocks_.push_back(std::make_unique<ContentsNode[]>(lastBlockCapacity_));
    nodesInLastBlock_ = 0;
  }
  return &nodeBlocks_.back()[nodesInLastBlock_++];
}

const char* ContentsTree::StoreText(std::string_view caption, std::string_view page) {
  const std::size_t size = caption.size() + page.size();
  if (size == 0) return "";
  // Caption and page must lie side by side, because pageName() starts where the caption ends. With
  // 100 bytes left, a 150-byte text opens a new 65536-byte block and the 100 bytes stay unused.
  if (size > textLeftInBlock_) {
    const std::size_t blockSize = std::max(size, kTextBlockSize);
    textBlocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
    textFree_ = textBlocks_.back().get();
    textLeftInBlock_ = blockSize;
  }
  char* text = textFree_;
  // Either may be empty, its data() null: copy, which takes empty ranges.
  std::copy(page.begin(), page.end(), std::copy(caption.begin(), caption.end(), text));
  textFree_ += size;
  textLeftInBlock_ -= size;
  return text;
}

ContentsNode* ContentsTree::AddTopLevel(std::string_view caption, ContentsRecordBytes record) {
  return AddChild(nullptr, caption, record);
}

ContentsNode* ContentsTree::AddChild(ContentsNode* parent, std::string_view caption,
                                     ContentsRecordBytes record) {
  // A caption is kept to what its length field can say.
  caption = caption.substr(0, std::numeric_limits<std::uint32_t>::max());
  const std::string_view page = PageNameInRecord(record.bytes);
  ContentsNode* node = NewNode();
  node->text_ = StoreText(caption, page);
  node->captionLength_ = Narrow(caption.size());
  node->pageLength_ = static_cast<std::uint8_t>(page.size());
  node->recordSize_ = Narrow(record.bytes.size());
  node->parent_ = parent;
  // References to the link fields let one path serve both a parent's children and the top level. A
  // null last means an empty list, so the node becomes its first entry.
  ContentsNode*& first = parent ? parent->firstChild_ : firstRoot_;
  ContentsNode*& last = parent ? parent->lastChild_ : lastRoot_;
  if (parent) {
    // The old child count is the new node's index: 0 for the first child.
    node->siblingIndex_ = parent->childCount_++;
    node->level_ = parent->level_ + 1;
  } else {
    node->siblingIndex_ = Narrow(rootCount_++);
  }
  (last ? last->nextSibling_ : first) = node;
  last = node;
  ++count_;
  orderFresh_ = false;
  return node;
}

// Walks down to the first child, else to the next sibling, else up to the nearest ancestor that
// has one. For A with children B and C, followed by D, the positions are A 0, B 1, C 2, D 3.
// Lookups on a const tree may therefore write the index and the nodes' order_. Mixing adds with
// lookups costs a full walk each time.
void ContentsTree::EnsureOrder() const {
  if (orderFresh_) return;
  order_.clear();
  order_.reserve(count_);
  ContentsNode* node = firstRoot_;
  while (node != nullptr) {
    node->order_ = Narrow(order_.size());
    order_.push_back(node);
    if (node->firstChild_ != nullptr) {
      node = node->firstChild_;
      continue;
    }
    while (node != nullptr && node->nextSibling_ == nullptr) node = node->parent_;
    if (node != nullptr) node = node->nextSibling_;
  }
  orderFresh_ = true;
}

ContentsNode* ContentsTree::NodeAt(std::size_t index) const {
  EnsureOrder();
  return index < order_.size() ? order_[index] : nullptr;
}

// The node must belong to this tree; its stored position is returned unchecked.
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
  selected_ = node;
  // A listener may select again; the later change has then told everyone
  // about the newer selection, so the older notification stops there.
  const auto listeners = listeners_;
  // Looping over a copy lets a listener add or remove listeners without upsetting the iteration.
  for (const auto& entry : listeners) {
    entry.second(node);
    if (selected_ != node) break;
  }
}

int ContentsTree::AddSelectionListener(SelectionListener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  // Returns the id just stored, then advances, so removed ids are not handed out again.
  return nextListenerId_++;
}

void ContentsTree::RemoveSelectionListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace ebook
