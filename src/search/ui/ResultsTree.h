#pragma once
// The search panel's list of results: a tree of one level whose rows can
// show a second line under each caption, the result's text around its first
// match. The caption stays the item's text (GetItemText, SetItemText); a
// screen reader reads what the row shows, caption and context.
//
// Two lines need a tree that draws its own rows (the generic one, on GTK);
// the system's tree on Windows shows captions alone.

#include <wx/treectrl.h>

#include "common/ui/Accessible.h"

namespace ebook {

class ResultsTree : public wxTreeCtrl, public SpokenTreeItems {
 public:
  ResultsTree(wxWindow* parent, const wxPoint& position, const wxSize& size);

  // Whether results added from now on show their context under the caption
  // (where the tree can draw it).
  void ShowContexts(bool show);
  wxTreeItemId AppendResult(const wxString& caption, const wxString& context, wxTreeItemData* data);
  // The line under the caption, empty where none is shown.
  wxString ContextShown(const wxTreeItemId& item) const;

  wxString GetItemText(const wxTreeItemId& item) const override;
  void SetItemText(const wxTreeItemId& item, const wxString& caption) override;
  wxString SpokenItemText(const wxTreeItemId& item) const override;

 private:
  bool contexts_ = false;
};

}  // namespace ebook
