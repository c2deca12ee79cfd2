/*
 * Mirrors the items of a wxTreeCtrl as ATK objects, made on demand and kept one per item in the
 * TreeMirror's map. Each object holds only its item id and a pointer to the mirror, and its ATK
 * callbacks go through them to ask the control for the present answer. When an item or the tree
 * goes, or the mirror is destroyed, the objects are orphaned: their mirror pointer becomes null
 * and they report themselves defunct. A non-null mirror pointer is therefore what the callbacks
 * check before they touch the tree.
 */
#include "common/ui/gtk/TreeItems.h"

#include <wx/toplevel.h>

#include "common/ui/Accessible.h"

namespace ebook {

namespace {

struct EbookTreeItemAccessibleClass {
  AtkObjectClass parent;
};

// Declared early because AsItem needs the type before G_DEFINE_TYPE_WITH_CODE below defines it.
GType ebook_tree_item_accessible_get_type();

EbookTreeItemAccessible* AsItem(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, ebook_tree_item_accessible_get_type(),
                                    EbookTreeItemAccessible);
}

wxTreeItemId IdOf(EbookTreeItemAccessible* object) { return wxTreeItemId(object->item); }

// Cuts an object off from the tree and gives up the map's reference. The pointer is cleared before
// the notification, so a listener that queries the object at once already gets the defunct
// answers. A client with its own reference can keep the object after this.
void Orphan(EbookTreeItemAccessible* object) {
  object->mirror = nullptr;
  atk_object_notify_state_change(ATK_OBJECT(object), ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(object);
}

// An item.

gint ItemChildCount(AtkObject* object) {
  EbookTreeItemAccessible* item = AsItem(object);
  return item->mirror ? item->mirror->ChildCount(IdOf(item)) : 0;
}

AtkObject* ItemChild(AtkObject* object, gint index) {
  EbookTreeItemAccessible* item = AsItem(object);
  if (!item->mirror) return nullptr;
  AtkObject* child = item->mirror->ObjectOf(item->mirror->Child(IdOf(item), index));
  // ATK's ref_child hands the caller a reference of its own, while ObjectOf only lends the map's.
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

AtkObject* ItemParent(AtkObject* object) {
  EbookTreeItemAccessible* item = AsItem(object);
  TreeMirror* mirror = item->mirror;
  if (!mirror) return nullptr;
  // Items on the top level have the tree's own object as parent. With a hidden root this keeps the
  // root out of the hierarchy that clients see.
  if (mirror->ShownAtTop(IdOf(item))) return mirror->self();
  return mirror->ObjectOf(mirror->tree()->GetItemParent(IdOf(item)));
}

gint ItemIndex(AtkObject* object) {
  EbookTreeItemAccessible* item = AsItem(object);
  return item->mirror ? item->mirror->IndexOf(IdOf(item)) : -1;
}

// The returned string belongs to the object and is replaced at the next call, so callers must not
// free it. An orphan answers with the last name fetched, or null if none ever was.
const gchar* ItemName(AtkObject* object) {
  EbookTreeItemAccessible* item = AsItem(object);
  if (!item->mirror) return item->name;
  g_free(item->name);
  const wxTreeCtrl* tree = item->mirror->tree();
  const auto* spoken = dynamic_cast<const SpokenTreeItems*>(tree);
  const wxString text = spoken ? spoken->SpokenItemText(IdOf(item)) : tree->GetItemText(IdOf(item));
  item->name = g_strdup(text.utf8_str());
  return item->name;
}

// Builds a new set at each call, which the caller owns. An orphan has the defunct state and no
// other.
AtkStateSet* ItemStates(AtkObject* object) {
  EbookTreeItemAccessible* item = AsItem(object);
  AtkStateSet* states = atk_state_set_new();
  if (!item->mirror) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  const wxTreeCtrl& tree = *item->mirror->tree();
  const wxTreeItemId id = IdOf(item);
  for (AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE,
                             ATK_STATE_SELECTABLE, ATK_STATE_FOCUSABLE})
    atk_state_set_add_state(states, state);
  // VISIBLE above is given to every live item; SHOWING is added only when the item is scrolled
  // into view and not inside a collapsed branch.
  if (tree.IsVisible(id)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  if (tree.ItemHasChildren(id)) {
    atk_state_set_add_state(states, ATK_STATE_EXPANDABLE);
    atk_state_set_add_state(states, tree.IsExpanded(id) ? ATK_STATE_EXPANDED : ATK_STATE_COLLAPSED);
  }
  if (tree.IsSelected(id)) {
    atk_state_set_add_state(states, ATK_STATE_SELECTED);
    // The keyboard focus belongs to the control as a whole, so the selected item stands for it.
    if (tree.HasFocus()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  }
  return states;
}

void ItemExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coordinates) {
  EbookTreeItemAccessible* item = AsItem(component);
  *x = *y = *width = *height = 0;
  wxRect rect;
  // The zeros set above remain the answer for an orphan or an item without a rectangle on display.
  // The last argument asks for the label's rectangle, not the full row.
  if (!item->mirror || !item->mirror->tree()->GetBoundingRect(IdOf(item), rect, true)) return;
  wxTreeCtrl& tree = *item->mirror->tree();
  wxPoint at = tree.ClientToScreen(rect.GetPosition());
  // ClientToScreen gave screen coordinates; window coordinates are counted from the top-level
  // window's corner.
  if (coordinates == ATK_XY_WINDOW) at -= wxGetTopLevelParent(&tree)->GetScreenPosition();
  *x = at.x;
  *y = at.y;
  *width = rect.width;
  *height = rect.height;
}

void InitComponent(AtkComponentIface* iface) { iface->get_extents = ItemExtents; }

G_DEFINE_TYPE_WITH_CODE(EbookTreeItemAccessible, ebook_tree_item_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, InitComponent))

void ebook_tree_item_accessible_init(EbookTreeItemAccessible* self) {
  self->mirror = nullptr;
  self->item = nullptr;
  self->name = nullptr;
}

void ItemFinalize(GObject* object) {
  // Only the name is freed: the mirror is not owned, and the item is just an id.
  g_free(AsItem(object)->name);
  G_OBJECT_CLASS(ebook_tree_item_accessible_parent_class)->finalize(object);
}

void ebook_tree_item_accessible_class_init(EbookTreeItemAccessibleClass* type) {
  G_OBJECT_CLASS(type)->finalize = ItemFinalize;
  ATK_OBJECT_CLASS(type)->get_n_children = ItemChildCount;
  ATK_OBJECT_CLASS(type)->ref_child = ItemChild;
  ATK_OBJECT_CLASS(type)->get_parent = ItemParent;
  ATK_OBJECT_CLASS(type)->get_index_in_parent = ItemIndex;
  ATK_OBJECT_CLASS(type)->get_name = ItemName;
  ATK_OBJECT_CLASS(type)->ref_state_set = ItemStates;
}

}  // namespace

// After TreeGone() the map is empty, so no object is orphaned twice.
TreeMirror::~TreeMirror() {
  for (auto& [id, object] : items_) Orphan(object);
}

// The tree pointer is cleared last, so an item not yet orphaned never meets a mirror without a
// tree.
void TreeMirror::TreeGone() {
  for (auto& [id, object] : items_) Orphan(object);
  items_.clear();
  tree_ = nullptr;
}

// Needs a live tree and does not check for one; ItemParent calls it only while the item still has
// its mirror.
bool TreeMirror::ShownAtTop(const wxTreeItemId& item) const {
  const wxTreeItemId root = tree_->GetRootItem();
  if (!tree_->HasFlag(wxTR_HIDE_ROOT)) return item == root;
  return tree_->GetItemParent(item) == root;
}

// An invalid parent id stands for the tree object itself. With three chapters under a hidden root
// it has 3 children; with the root shown it has 1, the root. Only direct children are counted.
int TreeMirror::ChildCount(const wxTreeItemId& parent) const {
  if (!tree_) return 0;
  const wxTreeItemId root = tree_->GetRootItem();
  if (!parent.IsOk()) {
    if (!root.IsOk()) return 0;
    return tree_->HasFlag(wxTR_HIDE_ROOT) ? static_cast<int>(tree_->GetChildrenCount(root, false))
                                          : 1;
  }
  return static_cast<int>(tree_->GetChildrenCount(parent, false));
}

// Uses the same convention for an invalid parent as ChildCount. Index 2 takes the first child and
// steps on twice; an index past the end runs into an invalid id, which ObjectOf turns into null.
wxTreeItemId TreeMirror::Child(const wxTreeItemId& parent, int index) const {
  if (!tree_ || index < 0) return wxTreeItemId();
  wxTreeItemId from = parent;
  if (!from.IsOk()) {
    from = tree_->GetRootItem();
    if (!from.IsOk() || !tree_->HasFlag(wxTR_HIDE_ROOT)) return index == 0 ? from : wxTreeItemId();
  }
  wxTreeItemIdValue cookie;
  wxTreeItemId child = tree_->GetFirstChild(from, cookie);
  for (int i = 0; i < index && child.IsOk(); ++i) child = tree_->GetNextChild(from, cookie);
  return child;
}

// Counts the siblings before the item, so the third child gets 2, the index at which Child() finds
// it again.
int TreeMirror::IndexOf(const wxTreeItemId& item) const {
  if (!tree_ || item == tree_->GetRootItem()) return 0;
  int index = 0;
  for (wxTreeItemId s = tree_->GetPrevSibling(item); s.IsOk(); s = tree_->GetPrevSibling(s))
    ++index;
  return index;
}

// Finds or makes the item's object. The reference from g_object_new is the map's, released in
// Orphan(); callers borrow the pointer and must add a reference to keep it.
AtkObject* TreeMirror::ObjectOf(const wxTreeItemId& item) {
  if (!tree_ || !item.IsOk()) return nullptr;
  auto found = items_.find(item.GetID());
  if (found != items_.end()) return ATK_OBJECT(found->second);
  auto* object = AsItem(g_object_new(ebook_tree_item_accessible_get_type(), nullptr));
  object->mirror = this;
  object->item = item.GetID();
  atk_object_set_role(ATK_OBJECT(object), ATK_ROLE_TREE_ITEM);
  items_[item.GetID()] = object;
  return ATK_OBJECT(object);
}

// Unlike ObjectOf, makes nothing: an item no client has asked about needs no object just to
// announce a change.
AtkObject* TreeMirror::Known(const wxTreeItemId& item) const {
  auto found = items_.find(item.GetID());
  return found == items_.end() ? nullptr : ATK_OBJECT(found->second);
}

void TreeMirror::Forget(const wxTreeItemId& item) {
  auto found = items_.find(item.GetID());
  if (found == items_.end()) return;
  EbookTreeItemAccessible* object = found->second;
  // Taken out of the map before the notification, so a lookup made during it cannot return the
  // dying object.
  items_.erase(found);
  Orphan(object);
}

}  // namespace ebook
