#pragma once
// The Index page of the side panel, in books that carry a keyword index
// (navigation/KeywordIndex.h): its caption, close button, a field that
// filters the keywords as the reader types, and the keywords with their sub
// keywords. Enter (in the field or the list) or a click opens the keyword's
// page at its anchor; a keyword that names several pages lists them below
// itself to choose from.

#include <wx/panel.h>
#include <wx/treebase.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/GuiThreadCalls.h"
#include "navigation/KeywordIndex.h"

class wxStaticLine;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxMouseEvent;
class wxKeyEvent;

namespace ebook {

class FlatButton;

class IndexPanel : public wxPanel {
 public:
  struct Hooks {
    // Opens a target: "PAGE" or "PAGE#ANCHOR" as the index names it.
    std::function<void(const std::string& target)> open;
    // A page's caption among several of one keyword: its title, say.
    std::function<std::string(const std::string& page)> captionOf;
  };
  IndexPanel(wxWindow* parent, Hooks hooks);

  // The keywords are listed when the page is first shown: a big index
  // takes a while to fill the list, which no first page should wait for.
  void ShowIndex(std::vector<IndexKeyword> keywords);
  bool hasIndex() const { return !keywords_.empty(); }
  bool Show(bool show = true) override;
  // Keeps the controls at the edges they are anchored to.
  void LayOut();
  void FocusFilter();
  // The book's words for the title and the field's hint (which also names
  // the field to a screen reader).
  void SetTexts(const wxString& title, const wxString& hint);
  // Opens the selected row: a keyword's only page, or its pages to choose
  // from; a page listed below its keyword.
  void OpenSelected();

  wxTextCtrl& filterField() const { return *filter_; }
  wxTreeCtrl& list() const { return *list_; }
  FlatButton& closeButton() const { return *closeButton_; }

 private:
  void Refilter();
  // Keywords of the filter's to add rows for: from `next` up to `end`, below
  // the rows of the keywords before them by level (`parents`); `before` the
  // rows already added, whose first `topRows` top rows are its own.
  struct RowSpan {
    std::size_t next = 0;
    std::size_t end = 0;
    std::vector<wxTreeItemId> parents;
    std::size_t topRows = 0;
    bool before = false;
  };
  wxTreeItemId AddRows(RowSpan& span, std::size_t count, std::size_t mark);
  void FillLater();
  void ListTargets(const wxTreeItemId& item);
  void OnFilterKey(wxKeyEvent& event);
  void OnListLeftDown(wxMouseEvent& event);
  void OnListLeftUp(wxMouseEvent& event);

  Hooks hooks_;
  std::vector<IndexKeyword> keywords_;
  bool listed_ = true;  // the list shows keywords_ as filtered
  // The keywords the filter shows, those above the first rows added and
  // those from them on, and which filtering that is.
  std::vector<std::size_t> shown_;
  RowSpan above_;
  RowSpan below_;
  unsigned fillRound_ = 0;
  wxStaticText* title_ = nullptr;
  FlatButton* closeButton_ = nullptr;
  wxStaticLine* rule_ = nullptr;
  wxTextCtrl* filter_ = nullptr;
  wxTreeCtrl* list_ = nullptr;
  std::optional<bool> pressedOnRow_;
  GuiThreadCalls guiCalls_;
};

}  // namespace ebook
