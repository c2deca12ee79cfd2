/*
 * Keeps two texts in one tree label: the caption, then a line break and the context. AppendResult
 * joins them, and the accessors split the label at its first break, so callers of GetItemText and
 * SetItemText deal with the caption alone.
 */
#include "search/ui/ResultsTree.h"

namespace ebook {

namespace {

// The drawn label is the caption, a line break and the context; neither
// holds a line break of its own (they are shown as CaptionText makes them).
const wxUniChar kBreak('\n');

#ifdef wxHAS_GENERIC_TREECTRL
constexpr bool kTwoLineRows = true;
#else
constexpr bool kTwoLineRows = false;
#endif

}  // namespace

ResultsTree::ResultsTree(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxTreeCtrl(
          parent, wxID_ANY, position, size,
          wxTR_HIDE_ROOT | wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT | wxTR_SINGLE | wxTR_NO_BUTTONS,
          wxDefaultValidator, "results") {}

void ResultsTree::ShowContexts(bool show) { contexts_ = show && kTwoLineRows; }

wxTreeItemId ResultsTree::AppendResult(const wxString& caption, const wxString& context,
                                       wxTreeItemData* data) {
  // Decided as the row is added: a later ShowContexts leaves existing rows as they are. The root
  // must exist by now, since results become its children.
  const wxString label = contexts_ && !context.empty() ? caption + kBreak + context : caption;
  return AppendItem(GetRootItem(), label, -1, -1, data);
}

wxString ResultsTree::GetItemText(const wxTreeItemId& item) const {
  return wxTreeCtrl::GetItemText(item).BeforeFirst(kBreak);
}

wxString ResultsTree::ContextShown(const wxTreeItemId& item) const {
  return wxTreeCtrl::GetItemText(item).AfterFirst(kBreak);
}

void ResultsTree::SetItemText(const wxTreeItemId& item, const wxString& caption) {
  // Read before the label is overwritten, or the context would be lost: "Intro\nsome words"
  // renamed to "Preface" becomes "Preface\nsome words".
  const wxString context = ContextShown(item);
  wxTreeCtrl::SetItemText(item, context.empty() ? caption : caption + kBreak + context);
}

wxString ResultsTree::SpokenItemText(const wxTreeItemId& item) const {
  const wxString context = ContextShown(item);
  return context.empty() ? GetItemText(item) : GetItemText(item) + ", " + context;
}

}  // namespace ebook
