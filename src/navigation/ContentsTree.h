#pragma once
// The contents tree model: captions, the picture indexes the stream carries,
// each node's data block (its TOC node record) and the single selection.
// The window mirrors this model into its tree control; paging and selection
// sync work on the model only.
//
// Nodes are owned by the tree and never move or die before Clear(), so a
// `ContentsNode*` is a stable handle the window can map to its own items. Every
// walk here is iterative: a hostile contents stream may nest thousands deep.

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

class ContentsTree;

class ContentsNode {
 public:
  ContentsNode(const ContentsNode&) = delete;
  ContentsNode& operator=(const ContentsNode&) = delete;

  // Plain values the loader stores and the window shows or ignores.
  std::string caption;
  std::int32_t imageIndex = 0;
  std::int32_t stateIndex = 0;
  std::int32_t selectedIndex = 0;
  std::vector<std::uint8_t> data;  // the TOC node record; empty: no data
  bool expanded = false;           // mirrored from the window

  ContentsNode* parent() const { return parent_; }
  const std::vector<std::unique_ptr<ContentsNode>>& children() const { return children_; }
  // Position among the parent's children (or among the top-level nodes).
  std::size_t indexAmongSiblings() const { return siblingIndex_; }
  // 0 for a top-level node.
  std::size_t level() const { return level_; }

 private:
  friend class ContentsTree;
  ContentsNode() = default;

  ContentsNode* parent_ = nullptr;
  std::vector<std::unique_ptr<ContentsNode>> children_;
  std::size_t siblingIndex_ = 0;
  std::size_t level_ = 0;
  std::size_t order_ = 0;  // pre-order position, valid while the order is fresh
};

// The page name stored in a node's record, or "" when the node has no page:
// a heading (length 0), no data, or a record too short to hold the name.
std::string PageNameOf(const ContentsNode& node);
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
  // Adds a node as the last top-level node.
  ContentsNode* AddTopLevel(std::string caption);
  // Adds a node as the last child of `parent`; a null parent adds a top-level
  // node.
  ContentsNode* AddChild(ContentsNode* parent, std::string caption);

  const std::vector<std::unique_ptr<ContentsNode>>& topLevel() const { return roots_; }
  std::size_t Count() const { return count_; }
  bool empty() const { return count_ == 0; }
  ContentsNode* First() const;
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
  ContentsNode* Attach(ContentsNode* parent, std::string caption);

  std::vector<std::unique_ptr<ContentsNode>> roots_;
  std::size_t count_ = 0;
  ContentsNode* selected_ = nullptr;
  std::vector<std::pair<int, SelectionListener>> listeners_;
  int nextListenerId_ = 1;
  mutable std::vector<ContentsNode*> order_;
  mutable bool orderFresh_ = true;
};

}  // namespace ebook
