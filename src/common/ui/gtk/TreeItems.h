#pragma once
// The accessible objects of a tree control's items (see TreeAccessible.cpp):
// one per item the accessibility layer asked for, kept by the tree's
// TreeMirror until the control deletes the item or the tree goes.

#include <atk/atk.h>
#include <wx/treectrl.h>

#include <unordered_map>

namespace ebook {

class TreeMirror;

struct EbookTreeItemAccessible {
  AtkObject parent;
  TreeMirror* mirror;  // null once the item or the tree is gone
  void* item;          // the control's wxTreeItemId
  gchar* name;
};

class TreeMirror {
 public:
  // `self` is the tree's own accessible object.
  TreeMirror(wxTreeCtrl& tree, AtkObject* self) : tree_(&tree), self_(self) {}
  ~TreeMirror();
  TreeMirror(const TreeMirror&) = delete;
  TreeMirror& operator=(const TreeMirror&) = delete;

  // Null once the control is gone.
  wxTreeCtrl* tree() const { return tree_; }
  AtkObject* self() const { return self_; }
  void TreeGone();

  // Whether the tree shows `item` at its top level (the root's children
  // when the root is hidden).
  bool ShownAtTop(const wxTreeItemId& item) const;
  // The children of `parent`; an invalid one stands for the top level.
  int ChildCount(const wxTreeItemId& parent) const;
  wxTreeItemId Child(const wxTreeItemId& parent, int index) const;
  int IndexOf(const wxTreeItemId& item) const;

  // The item's object, made at the first asking; null for no item.
  AtkObject* ObjectOf(const wxTreeItemId& item);
  // The item's object if one was made.
  AtkObject* Known(const wxTreeItemId& item) const;
  // The control deleted the item: its object is defunct.
  void Forget(const wxTreeItemId& item);

 private:
  wxTreeCtrl* tree_;
  AtkObject* self_;
  std::unordered_map<void*, EbookTreeItemAccessible*> items_;
};

}  // namespace ebook
