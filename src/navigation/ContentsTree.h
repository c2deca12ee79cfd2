#pragma once
// The contents tree model: captions, the picture indexes the stream carries,
// each node's page name (from its TOC node record) and the single selection.
// The window mirrors this model into its tree control; paging and selection
// sync work on the model only.
//
// Nodes are owned by the tree and never move or die before Clear(), so a
// `ContentsNode*` is a stable handle the window can map to its own items. Every
// walk here is iterative: a hostile contents stream may nest thousands deep.
//
// A book may list a hundred thousand pages, so a node is kept small: nodes
// sit in blocks of many, linked to their parent and siblings, and their
// captions and page names in one text store of the tree. Of a node's record
// only the page name and the record's size are kept: nothing else reads it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// Size of the record each contents node points to, and where the page name
// sits in it: one length byte, then up to 255 bytes of name.
inline constexpr std::size_t kContentsRecordSize = 512;
inline constexpr std::size_t kContentsPageLengthOffset = 256;
inline constexpr std::size_t kContentsPageNameOffset = 257;
inline constexpr std::size_t kContentsMaxPageName = 255;

// The pictures of the contents tree's image list.
inline constexpr int kContentsPictureClosedBook = 0;
inline constexpr int kContentsPictureOpenBook = 1;
inline constexpr int kContentsPicturePage = 2;

class ContentsNode;

// A node's children (or the top-level nodes) in order.
class ContentsSiblings {
 public:
  class iterator {
   public:
    explicit iterator(ContentsNode* at) : at_(at) {}
    ContentsNode* operator*() const { return at_; }
    iterator& operator++();
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    ContentsNode* at_;
  };
  ContentsSiblings(ContentsNode* first, std::size_t count) : first_(first), count_(count) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(nullptr); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  ContentsNode* front() const { return first_; }

 private:
  ContentsNode* first_;
  std::size_t count_;
};

// The bytes of a node record, however the caller holds them.
struct ContentsRecordBytes {
  ContentsRecordBytes() = default;
  ContentsRecordBytes(std::string_view bytes) : bytes(bytes) {}    // NOLINT: implicit on purpose
  ContentsRecordBytes(const std::string& bytes) : bytes(bytes) {}  // NOLINT: implicit on purpose
  ContentsRecordBytes(const std::vector<std::uint8_t>& record)     // NOLINT: implicit on purpose
      : bytes(reinterpret_cast<const char*>(record.data()), record.size()) {}
  std::string_view bytes;
};

class ContentsNode {
 public:
  // Nodes are made by a ContentsTree, in its blocks; one made elsewhere is
  // empty and belongs to no tree.
  ContentsNode() = default;
  ContentsNode(const ContentsNode&) = delete;
  ContentsNode& operator=(const ContentsNode&) = delete;

  std::string_view caption() const { return {text_, captionLength_}; }
  // The page name the node's record carries, "" when the node has no page:
  // a heading (length 0), no data, or a record too short to hold the name.
  std::string_view pageName() const { return {text_ + captionLength_, pageLength_}; }
  // The size of the record the node was given (0: no data).
  std::size_t recordSize() const { return recordSize_; }

  // Plain values the loader stores and the window ignores.
  std::int32_t imageIndex = 0;
  std::int32_t stateIndex = 0;
  std::int32_t selectedIndex = 0;
  bool expanded = false;  // mirrored from the window

  ContentsNode* parent() const { return parent_; }
  ContentsSiblings children() const { return {firstChild_, childCount_}; }
  ContentsNode* nextSibling() const { return nextSibling_; }
  // Position among the parent's children (or among the top-level nodes).
  std::size_t indexAmongSiblings() const { return siblingIndex_; }
  // 0 for a top-level node.
  std::size_t level() const { return level_; }

 private:
  friend class ContentsTree;

  const char* text_ = "";  // the caption, then the page name, in the tree's text store
  std::uint32_t captionLength_ = 0;
  std::uint32_t recordSize_ = 0;
  std::uint8_t pageLength_ = 0;
  ContentsNode* parent_ = nullptr;
  ContentsNode* firstChild_ = nullptr;
  ContentsNode* lastChild_ = nullptr;
  ContentsNode* nextSibling_ = nullptr;
  std::uint32_t childCount_ = 0;
  std::uint32_t siblingIndex_ = 0;
  std::uint32_t level_ = 0;
  std::uint32_t order_ = 0;  // pre-order position, valid while the order is fresh
};

inline ContentsSiblings::iterator& ContentsSiblings::iterator::operator++() {
  at_ = at_->nextSibling();
  return *this;
}

// The page name stored in a node's record, or "" when the node has no page.
std::string PageNameOf(const ContentsNode& node);
// The page name a record carries by the same rule.
std::string_view PageNameInRecord(std::string_view record);
// A 512-byte record carrying `pageName` (at most 255 bytes; longer names are
// cut), zeros elsewhere.
std::vector<std::uint8_t> MakeContentsRecord(std::string_view pageName);
// The picture the tree shows for a node, whatever indexes the stream held: a
// top-level node shows a closed or open book, any other node a page.
int PictureOf(const ContentsNode& node);

class ContentsTree {
 public:
  using SelectionListener = std::function<void(ContentsNode* selected)>;

  ContentsTree() = default;
  ~ContentsTree();
  // Moving carries the nodes and the selection; listeners stay with the object
  // they were added to, and no event is raised. The source is left empty.
  ContentsTree(ContentsTree&& other) noexcept;
  ContentsTree& operator=(ContentsTree&& other) noexcept;
  ContentsTree(const ContentsTree&) = delete;
  ContentsTree& operator=(const ContentsTree&) = delete;

  // Removes every node. A selection that existed becomes none (a change).
  void Clear();
  // Adds a node as the last top-level node, with its record (none: no data).
  ContentsNode* AddTopLevel(std::string_view caption, ContentsRecordBytes record = {});
  // Adds a node as the last child of `parent`; a null parent adds a top-level
  // node.
  ContentsNode* AddChild(ContentsNode* parent, std::string_view caption,
                         ContentsRecordBytes record = {});

  ContentsSiblings topLevel() const { return {firstRoot_, rootCount_}; }
  std::size_t Count() const { return count_; }
  bool empty() const { return count_ == 0; }
  ContentsNode* First() const { return firstRoot_; }
  // The node at a pre-order position, or null when out of range.
  ContentsNode* NodeAt(std::size_t index) const;
  // Pre-order position of a node of this tree.
  std::size_t IndexOf(const ContentsNode& node) const;
  // Pre-order neighbours, regardless of expansion; null past either end.
  ContentsNode* Successor(const ContentsNode& node) const;
  ContentsNode* Predecessor(const ContentsNode& node) const;

  // The selection: none is allowed. Select raises the listeners once, before
  // it returns, whenever the selected node actually changes, whoever calls it.
  ContentsNode* Selected() const { return selected_; }
  void Select(ContentsNode* node);

  // Listeners run in the order they were added. Returns an id for removal.
  int AddSelectionListener(SelectionListener listener);
  void RemoveSelectionListener(int id);

 private:
  void EnsureOrder() const;
  void DestroyNodes();
  ContentsNode* NewNode();
  const char* StoreText(std::string_view caption, std::string_view page);

  // Blocks of nodes and of text, each block full before the next is made;
  // nothing in them moves while the tree lives.
  std::vector<std::unique_ptr<ContentsNode[]>> nodeBlocks_;
  std::size_t nodesInLastBlock_ = 0;
  std::size_t lastBlockCapacity_ = 0;
  std::vector<std::unique_ptr<char[]>> textBlocks_;
  std::size_t textLeftInBlock_ = 0;
  char* textFree_ = nullptr;

  ContentsNode* firstRoot_ = nullptr;
  ContentsNode* lastRoot_ = nullptr;
  std::size_t rootCount_ = 0;
  std::size_t count_ = 0;
  ContentsNode* selected_ = nullptr;
  std::vector<std::pair<int, SelectionListener>> listeners_;
  int nextListenerId_ = 1;
  mutable std::vector<ContentsNode*> order_;
  mutable bool orderFresh_ = true;
};

}  // namespace ebook
