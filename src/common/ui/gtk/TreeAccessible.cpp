// The tree control's items for the accessibility layer. wx draws its tree
// itself on a plain container, which ATK reads as one nameless panel; here
// that container's accessible object is a tree whose children are the
// items, nested as in the control, each named by its caption and telling
// whether it is selected, expanded or collapsed. Selection, expansion and
// focus changes are announced as they happen. The objects ask the control
// each time, so they never hold a caption or a state of their own (the
// items' objects are in TreeItems.h).

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <unordered_map>

#include "common/ui/Accessible.h"
#include "common/ui/gtk/TreeItems.h"

namespace ebook {

namespace {

struct EbookTreeAccessible {
  GtkWidgetAccessible parent;
  TreeMirror* mirror;
};
struct EbookTreeAccessibleClass {
  GtkWidgetAccessibleClass parent;
};

GType ebook_tree_accessible_get_type();

// The tree itself.

TreeMirror* MirrorOf(AtkObject* object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, ebook_tree_accessible_get_type(), EbookTreeAccessible)
      ->mirror;
}

gint TreeChildCount(AtkObject* object) {
  TreeMirror* mirror = MirrorOf(object);
  return mirror ? mirror->ChildCount(wxTreeItemId()) : 0;
}

AtkObject* TreeChild(AtkObject* object, gint index) {
  TreeMirror* mirror = MirrorOf(object);
  AtkObject* child = mirror ? mirror->ObjectOf(mirror->Child(wxTreeItemId(), index)) : nullptr;
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

AtkObject* SelectedObject(TreeMirror* mirror) {
  if (!mirror || !mirror->tree() || mirror->tree()->HasFlag(wxTR_MULTIPLE)) return nullptr;
  const wxTreeItemId selected = mirror->tree()->GetSelection();
  return selected.IsOk() ? mirror->ObjectOf(selected) : nullptr;
}

gint SelectionCount(AtkSelection* selection) {
  return SelectedObject(MirrorOf(ATK_OBJECT(selection))) ? 1 : 0;
}

AtkObject* RefSelection(AtkSelection* selection, gint index) {
  AtkObject* selected = SelectedObject(MirrorOf(ATK_OBJECT(selection)));
  return index == 0 && selected ? ATK_OBJECT(g_object_ref(selected)) : nullptr;
}

gboolean IsChildSelected(AtkSelection* selection, gint index) {
  TreeMirror* mirror = MirrorOf(ATK_OBJECT(selection));
  if (!mirror || !mirror->tree()) return FALSE;
  const wxTreeItemId child = mirror->Child(wxTreeItemId(), index);
  return child.IsOk() && mirror->tree()->IsSelected(child);
}

gboolean AddSelection(AtkSelection* selection, gint index) {
  TreeMirror* mirror = MirrorOf(ATK_OBJECT(selection));
  if (!mirror || !mirror->tree()) return FALSE;
  const wxTreeItemId child = mirror->Child(wxTreeItemId(), index);
  if (!child.IsOk()) return FALSE;
  // As the reader's choice: the control tells its owner.
  mirror->tree()->SelectItem(child);
  return TRUE;
}

void InitSelection(AtkSelectionIface* iface) {
  iface->get_selection_count = SelectionCount;
  iface->ref_selection = RefSelection;
  iface->is_child_selected = IsChildSelected;
  iface->add_selection = AddSelection;
}

G_DEFINE_TYPE_WITH_CODE(EbookTreeAccessible, ebook_tree_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, InitSelection))

void ebook_tree_accessible_init(EbookTreeAccessible* self) { self->mirror = nullptr; }

void TreeFinalize(GObject* object) {
  auto* self =
      G_TYPE_CHECK_INSTANCE_CAST(object, ebook_tree_accessible_get_type(), EbookTreeAccessible);
  delete self->mirror;
  self->mirror = nullptr;
  G_OBJECT_CLASS(ebook_tree_accessible_parent_class)->finalize(object);
}

void ebook_tree_accessible_class_init(EbookTreeAccessibleClass* type) {
  G_OBJECT_CLASS(type)->finalize = TreeFinalize;
  ATK_OBJECT_CLASS(type)->get_n_children = TreeChildCount;
  ATK_OBJECT_CLASS(type)->ref_child = TreeChild;
}

// The control's drawing area answers with the tree object: its widget class
// is wx's, shared by every window, so the class's answer is taken over
// once and passes on for every other widget.
GQuark TreeQuark() { return g_quark_from_static_string("ebook-tree-accessible"); }

using AccessibleFunction = AtkObject* (*)(GtkWidget*);
// The classes' own answers, by the class taken over.
std::unordered_map<GType, AccessibleFunction>& FormerAnswers() {
  static std::unordered_map<GType, AccessibleFunction> answers;
  return answers;
}

AtkObject* AccessibleOf(GtkWidget* widget) {
  if (auto* tree = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), TreeQuark())))
    return tree;
  // A subclass made after the take-over inherits it: its class's former
  // answer is the nearest ancestor's.
  for (GType type = G_OBJECT_TYPE(widget); type; type = g_type_parent(type)) {
    auto found = FormerAnswers().find(type);
    if (found != FormerAnswers().end()) return found->second(widget);
  }
  return nullptr;
}

void AnswerForTrees(GtkWidget* widget) {
  GtkWidgetClass* type = GTK_WIDGET_GET_CLASS(widget);
  if (type->get_accessible == AccessibleOf) return;
  FormerAnswers()[G_OBJECT_TYPE(widget)] = type->get_accessible;
  type->get_accessible = AccessibleOf;
}

void Announce(TreeMirror& mirror, wxTreeEvent& event, bool selection) {
  event.Skip();
  if (!mirror.tree()) return;
  if (!selection) {
    if (AtkObject* item = mirror.Known(event.GetItem()))
      atk_object_notify_state_change(item, ATK_STATE_EXPANDED,
                                     mirror.tree()->IsExpanded(event.GetItem()));
    return;
  }
  if (AtkObject* old = event.GetOldItem().IsOk() ? mirror.Known(event.GetOldItem()) : nullptr)
    atk_object_notify_state_change(old, ATK_STATE_SELECTED, FALSE);
  AtkObject* now = event.GetItem().IsOk() ? mirror.ObjectOf(event.GetItem()) : nullptr;
  if (now) atk_object_notify_state_change(now, ATK_STATE_SELECTED, TRUE);
  g_signal_emit_by_name(mirror.self(), "selection-changed");
  if (now && mirror.tree()->HasFocus())
    g_signal_emit_by_name(mirror.self(), "active-descendant-changed", now);
}

void FollowTree(wxTreeCtrl& tree, TreeMirror& mirror) {
  tree.Bind(wxEVT_TREE_SEL_CHANGED, [&mirror](wxTreeEvent& e) { Announce(mirror, e, true); });
  tree.Bind(wxEVT_TREE_ITEM_EXPANDED, [&mirror](wxTreeEvent& e) { Announce(mirror, e, false); });
  tree.Bind(wxEVT_TREE_ITEM_COLLAPSED, [&mirror](wxTreeEvent& e) { Announce(mirror, e, false); });
  tree.Bind(wxEVT_TREE_DELETE_ITEM, [&mirror](wxTreeEvent& e) {
    e.Skip();
    mirror.Forget(e.GetItem());
  });
  tree.Bind(wxEVT_SET_FOCUS, [&mirror](wxFocusEvent& e) {
    e.Skip();
    if (AtkObject* selected = SelectedObject(&mirror))
      g_signal_emit_by_name(mirror.self(), "active-descendant-changed", selected);
  });
  tree.Bind(wxEVT_DESTROY, [&tree, &mirror](wxWindowDestroyEvent& e) {
    e.Skip();
    if (e.GetEventObject() == &tree) mirror.TreeGone();
  });
}

}  // namespace

void DescribeTreeForAccessibility(wxTreeCtrl& tree, const wxString& name) {
  GtkWidget* outer = tree.GetHandle();
  if (!outer) return;
  // The items are drawn on the area inside the scrolled window.
  GtkWidget* area = GTK_IS_SCROLLED_WINDOW(outer) ? gtk_bin_get_child(GTK_BIN(outer)) : outer;
  if (!area) return;
  auto* object = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(area), TreeQuark()));
  if (!object) {
    AnswerForTrees(area);
    object = ATK_OBJECT(g_object_new(ebook_tree_accessible_get_type(), "widget", area, nullptr));
    atk_object_initialize(object, area);
    atk_object_set_role(object, ATK_ROLE_TREE);
    auto* mirror = new TreeMirror(tree, object);
    G_TYPE_CHECK_INSTANCE_CAST(object, ebook_tree_accessible_get_type(), EbookTreeAccessible)
        ->mirror = mirror;
    g_object_set_qdata_full(G_OBJECT(area), TreeQuark(), object, g_object_unref);
    FollowTree(tree, *mirror);
  }
  atk_object_set_name(object, name.utf8_str());
}

}  // namespace ebook
