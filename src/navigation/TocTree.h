#pragma once
// The contents tree model: captions, the picture indexes the stream carries,
// each node's data block (its TOC node record) and the single selection.
// The window mirrors this model into its tree control; paging and selection
// sync work on the model only.
//
// Nodes are owned by the tree and never move or die before Clear(), so a
// `TocNode*` is a stable handle the window can map to its own items. Every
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
inline constexpr std::size_t kTocRecordSize = 512;
inline constexpr std::size_t kTocPageLengthOffset = 256;
inline constexpr std::size_t kTocPageNameOffset = 257;
inline constexpr std::size_t kTocMaxPageName = 255;

// The pictures of the contents tree's image list.
inline constexpr int kTocPictureClosedBook = 0;
inline constexpr int kTocPictureOpenBook = 1;
inline constexpr int kTocPicturePage = 2;

class TocTree;

class TocNode {
 public:
  TocNode(const TocNode&) = delete;
  TocNode& operator=(const TocNode&) = delete;

  // Plain values the loader stores and the window shows or ignores.
  std::string caption;
  std::int32_t imageIndex = 0;
  std::int32_t stateIndex = 0;
  std::int32_t selectedIndex = 0;
  std::vector<std::uint8_t> data;  // the TOC node record; empty: no data
  bool expanded = false;           // mirrored from the window

  TocNode* parent() const { return parent_; }
  const std::vector<std::unique_ptr<TocNode>>& children() const { return children_; }
  // Position among the parent's children (or among the top-level nodes).
  std::size_t indexAmongSiblings() const { return siblingIndex_; }
  // 0 for a top-level node.
  std::size_t level() const { return level_; }

 private:
  friend class TocTree;
  TocNode() = default;

  TocNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TocNode>> children_;
  std::size_t siblingIndex_ = 0;
  std::size_t level_ = 0;
  std::size_t order_ = 0;  // pre-order position, valid while the order is fresh
};

// The page name stored in a node's record, or "" when the node has no page:
// a heading (length 0), no data, or a record too short to hold the name.
std::string PageNameOf(const TocNode& node);
// A 512-byte record carrying `pageName` (at most 255 bytes; longer names are
// cut), zeros elsewhere.
std::vector<std::uint8_t> MakeTocRecord(std::string_view pageName);
// The picture the tree shows for a node, whatever indexes the stream held: a
// top-level node shows a closed or open book, any other node a page.
int PictureOf(const TocNode& node);

class TocTree {
 public:
  using SelectionListener = std::function<void(TocNode* selected)>;

  TocTree() = default;
  ~TocTree();
  // Moving carries the nodes and the selection; listeners stay with the object
  // they were added to, and no event is raised. The source is left empty.
  TocTree(TocTree&& other) noexcept;
  TocTree& operator=(TocTree&& other) noexcept;
  TocTree(const TocTree&) = delete;
  TocTree& operator=(const TocTree&) = delete;

  // Removes every node. A selection that existed becomes none (a change).
  void Clear();
  // Adds a node as the last top-level node.
  TocNode* AddTopLevel(std::string caption);
  // Adds a node as the last child of `parent`; a null parent adds a top-level
  // node.
  TocNode* AddChild(TocNode* parent, std::string caption);

  const std::vector<std::unique_ptr<TocNode>>& topLevel() const { return roots_; }
  std::size_t Count() const { return count_; }
  bool empty() const { return count_ == 0; }
  TocNode* First() const;
  // The node at a pre-order position, or null when out of range.
  TocNode* NodeAt(std::size_t index) const;
  // Pre-order position of a node of this tree.
  std::size_t IndexOf(const TocNode& node) const;
  // Pre-order neighbours, regardless of expansion; null past either end.
  TocNode* Successor(const TocNode& node) const;
  TocNode* Predecessor(const TocNode& node) const;

  // The selection: none is allowed. Select raises the listeners once, before
  // it returns, whenever the selected node actually changes, whoever calls it.
  TocNode* Selected() const { return selected_; }
  void Select(TocNode* node);

  // Listeners run in the order they were added. Returns an id for removal.
  int AddSelectionListener(SelectionListener listener);
  void RemoveSelectionListener(int id);

 private:
  void EnsureOrder() const;
  void DestroyNodes();
  TocNode* Attach(TocNode* parent, std::string caption);

  std::vector<std::unique_ptr<TocNode>> roots_;
  std::size_t count_ = 0;
  TocNode* selected_ = nullptr;
  std::vector<std::pair<int, SelectionListener>> listeners_;
  int nextListenerId_ = 1;
  mutable std::vector<TocNode*> order_;
  mutable bool orderFresh_ = true;
};

}  // namespace ebook
