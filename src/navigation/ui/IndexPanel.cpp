#include "navigation/ui/IndexPanel.h"

#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <utility>

#include "common/ui/Accessible.h"
#include "common/ui/BookText.h"
#include "common/ui/FlatButton.h"
#include "common/ui/PanelParts.h"
#include "common/ui/UserMessages.h"
#include "settings/ViewerTexts.h"

namespace ebook {

namespace {

// Rows added with each keystroke past the best match, and later in each batch.
constexpr std::size_t kFirstRows = 300;
constexpr std::size_t kBatchRows = 2000;

// What a row of the list stands for: a keyword, or one of its pages.
struct Row : wxTreeItemData {
  Row(std::size_t k, std::optional<std::size_t> t) : keyword(k), target(t) {}
  std::size_t keyword;
  std::optional<std::size_t> target;
};

const Row* RowOf(const wxTreeCtrl& list, const wxTreeItemId& item) {
  return item.IsOk() ? static_cast<const Row*>(list.GetItemData(item)) : nullptr;
}

}  // namespace

IndexPanel::IndexPanel(wxWindow* parent, Hooks hooks)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "index"),
      hooks_(std::move(hooks)) {
  title_ = MakeBoldCaption(this, "Index", wxPoint(16, 8));
  closeButton_ = MakeCloseButton(this, "closeIndex", wxPoint(211, 2));
  rule_ = new wxStaticLine(this, wxID_ANY, wxPoint(8, 24), wxSize(218, 2));
  filter_ = new wxTextCtrl(this, wxID_ANY, "", wxPoint(8, kPanelFilterTop),
                           wxSize(221, kPanelFilterHeight), wxTE_PROCESS_ENTER, wxDefaultValidator,
                           "indexFilter");
  const ViewerTexts own;
  SetTexts(ToWx(own.index), ToWx(own.filter));
  list_ = new wxTreeCtrl(
      this, wxID_ANY, wxPoint(2, kPanelListTop), wxSize(231, 300),
      wxTR_HIDE_ROOT | wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT | wxTR_SINGLE | wxTR_NO_BUTTONS,
      wxDefaultValidator, "keywords");
  list_->SetIndent(14);
  list_->AddRoot("");
  filter_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Guarded([this] { Refilter(); }); });
  filter_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Guarded([this] { OpenSelected(); }); });
  filter_->Bind(wxEVT_KEY_DOWN, &IndexPanel::OnFilterKey, this);
  list_->Bind(wxEVT_LEFT_DOWN, &IndexPanel::OnListLeftDown, this);
  list_->Bind(wxEVT_LEFT_UP, &IndexPanel::OnListLeftUp, this);
  list_->Bind(wxEVT_TREE_KEY_DOWN, [this](wxTreeEvent& event) {
    event.Skip();
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) Guarded([this] { OpenSelected(); });
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    LayOut();
  });
  Hide();
  LayOut();
}

void IndexPanel::ShowIndex(std::vector<IndexKeyword> keywords) {
  keywords_ = std::move(keywords);
  listed_ = false;
  if (IsShown()) Refilter();
}

bool IndexPanel::Show(bool show) {
  const bool changed = wxPanel::Show(show);
  if (show && !listed_) Refilter();
  return changed;
}

void IndexPanel::LayOut() { LayOutFilteredPage(*this, *closeButton_, *rule_, *filter_, *list_); }

void IndexPanel::FocusFilter() { filter_->SetFocus(); }

void IndexPanel::SetTexts(const wxString& title, const wxString& hint) {
  RelabelBoldCaption(*title_, title);
  filter_->SetHint(hint);
  DescribeForAccessibility(*filter_, AccessibleRole::kTextField, hint, "");
}

// The keywords the filter lets through, nested as in the index, and the one
// that best matches what was typed selected. The rows from that one's top
// keyword to a little past it are added at once, the rest a batch at a time
// while the reader pauses (those below, then those above): the list measures
// every row it adds (some 15 µs a row), which on a JDK's 55,000 keywords
// would hold up each keystroke for most of a second.
void IndexPanel::Refilter() {
  const std::string typed = FromWx(filter_->GetValue());
  listed_ = true;
  shown_ = FilterKeywords(keywords_, typed);
  const std::size_t best = BestKeywordMatch(keywords_, shown_, typed);
  std::size_t top = std::min(best, shown_.size());
  while (top > 0 && keywords_[shown_[top]].level > 0) --top;
  if (top < kFirstRows) top = 0;  // as quick as the rows below
  ++fillRound_;
  list_->Freeze();
  list_->DeleteChildren(list_->GetRootItem());
  above_ = {0, top, {list_->GetRootItem()}, 0, true};
  below_ = {top, shown_.size(), {list_->GetRootItem()}, 0, false};
  const wxTreeItemId selected = AddRows(below_, best - top + kFirstRows, best);
  list_->Thaw();
  if (selected.IsOk()) {
    list_->SelectItem(selected);
    list_->EnsureVisible(selected);
  }
  FillLater();
}

// Adds at most `count` rows of `span`; the row of the keyword at `mark`
// among them is returned.
wxTreeItemId IndexPanel::AddRows(RowSpan& span, std::size_t count, std::size_t mark) {
  wxTreeItemId marked;
  for (const std::size_t end = std::min(span.end, span.next + count); span.next < end;
       ++span.next) {
    const std::size_t keyword = shown_[span.next];
    const std::size_t level = std::min(keywords_[keyword].level, span.parents.size() - 1);
    span.parents.resize(level + 1);
    const wxTreeItemId parent = span.parents.back();
    const wxString text = ToWx(keywords_[keyword].keyword);
    // The rows above go in before those added already.
    const wxTreeItemId item =
        span.before && level == 0
            ? list_->InsertItem(parent, span.topRows++, text, -1, -1, new Row(keyword, {}))
            : list_->AppendItem(parent, text, -1, -1, new Row(keyword, {}));
    if (level > 0 && !list_->IsExpanded(parent)) list_->Expand(parent);
    span.parents.push_back(item);
    if (span.next == mark) marked = item;
  }
  return marked;
}

// The next batch of rows once the events waiting are handled, unless the
// reader has typed again since. Rows put in above keep the selected row
// where it was, at the top.
void IndexPanel::FillLater() {
  RowSpan& span = below_.next < below_.end ? below_ : above_;
  if (span.next >= span.end) return;
  guiCalls_.Post([this, &span, round = fillRound_] {
    if (round != fillRound_) return;
    Guarded([this, &span] {
      list_->Freeze();
      AddRows(span, kBatchRows, shown_.size());
      list_->Thaw();
      const wxTreeItemId selected = list_->GetSelection();
      if (span.before && selected.IsOk()) {
        list_->EnsureVisible(list_->GetLastChild(list_->GetRootItem()));
        list_->EnsureVisible(selected);
      }
      FillLater();
    });
  });
}

void IndexPanel::OpenSelected() {
  const wxTreeItemId item = list_->GetSelection();
  const Row* row = RowOf(*list_, item);
  if (!row) return;
  const IndexKeyword& k = keywords_[row->keyword];
  if (row->target) return hooks_.open(k.targets[*row->target].address);
  if (k.targets.size() == 1) return hooks_.open(k.targets.front().address);
  if (k.targets.size() > 1) ListTargets(item);
}

// A keyword's pages as rows below it, the first one selected: the reader
// chooses one and opens it as any row.
void IndexPanel::ListTargets(const wxTreeItemId& item) {
  const Row* row = RowOf(*list_, item);
  wxTreeItemIdValue cookie;
  const wxTreeItemId first = list_->GetFirstChild(item, cookie);
  if (const Row* child = RowOf(*list_, first); child && child->target) {
    list_->SelectItem(first);
    return;  // listed already
  }
  const IndexKeyword& k = keywords_[row->keyword];
  for (std::size_t t = k.targets.size(); t-- > 0;) {
    const std::string& address = k.targets[t].address;
    std::string caption = hooks_.captionOf ? hooks_.captionOf(address) : address;
    list_->PrependItem(item, ToWx("\xE2\x86\x92 " + caption), -1, -1, new Row(row->keyword, t));
  }
  list_->Expand(item);
  list_->SelectItem(list_->GetFirstChild(item, cookie));
  list_->SetFocus();
}

// Up and Down (and their pages) move through the list while the keyboard
// stays in the field, as the reader goes on typing.
void IndexPanel::OnFilterKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const wxTreeItemId at = list_->GetSelection();
  wxTreeItemId to;
  if (at.IsOk() && key == WXK_DOWN) to = list_->GetNextVisible(at);
  if (at.IsOk() && key == WXK_UP) to = list_->GetPrevVisible(at);
  if (!to.IsOk() || to == list_->GetRootItem()) return event.Skip();
  list_->SelectItem(to);
  list_->EnsureVisible(to);
}

void IndexPanel::OnListLeftDown(wxMouseEvent& event) {
  event.Skip();  // the list selects the row
  int flags = 0;
  list_->HitTest(event.GetPosition(), flags);
  pressedOnRow_ = (flags & wxTREE_HITTEST_ONITEM) != 0;
}

void IndexPanel::OnListLeftUp(wxMouseEvent& event) {
  event.Skip();
  const bool onRow = pressedOnRow_.value_or(false);
  pressedOnRow_.reset();
  // Opened after the list has finished with the click.
  if (onRow) guiCalls_.Post([this] { Guarded([this] { OpenSelected(); }); });
}

}  // namespace ebook
