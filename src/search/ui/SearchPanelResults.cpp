// The search panel's results: searches started and ended, results listed as
// they come, results opened.

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <utility>

#include "common/AsciiText.h"
#include "common/FillIn.h"
#include "common/TextEncoding.h"
#include "common/ui/BookText.h"
#include "common/ui/UserMessages.h"
#include "search/ContextLine.h"
#include "search/ui/SearchPanel.h"

namespace ebook {

namespace {

// Results are added to the tree in slices, one per idle turn of the event
// loop, each taking about this long (the tree lays out the new nodes and
// measures their captions as it thaws), so that a repaint or a click never
// waits long even when every page is a result.
constexpr std::chrono::microseconds kSliceTime{6000};
constexpr std::size_t kMinSlice = 10;
constexpr std::size_t kMaxSlice = 2000;
// Longer captions are shortened for the list; nobody reads a title that long,
// and measuring a huge label would stall the tree.
constexpr std::size_t kMaxCaptionChars = 300;

// Index data of a result node: its position in the result list.
class ResultIndex : public wxTreeItemData {
 public:
  explicit ResultIndex(std::size_t i) : index(i) {}
  std::size_t index;
};

}  // namespace

std::string SearchPanel::QueryBytes(const wxString& typed) { return FromWx(typed); }

wxString SearchPanel::CaptionText(const std::string& caption) {
  const wxString text = ToWx(caption);
  wxString shown;
  shown.reserve(std::min<std::size_t>(text.length(), kMaxCaptionChars + 1));
  bool blank = false;
  for (wxUniChar c : text) {
    if (c.GetValue() <= 32) {
      blank = true;
      continue;
    }
    if (blank && !shown.empty()) shown += ' ';
    blank = false;
    if (shown.length() >= kMaxCaptionChars) {
      shown += wxUniChar(0x2026);  // ellipsis
      break;
    }
    shown += c;
  }
  return shown;
}

void SearchPanel::StartSearch() {
  // Enter in the field reaches here while the button is disabled.
  if (searching_ || !job_) return;
  const wxString typed = queryField_->GetValue();
  std::string query = FullTextSearch::NormalizeQuery(QueryBytes(typed));
  if (query.empty()) return;

  searching_ = true;
  ++generation_;
  pressed_.reset();
  names_.clear();
  items_.clear();
  contexts_.clear();
  captions_.Clear();
  ShowContext();
  unlisted_.clear();
  endedWith_.reset();
  // Marked in the opened page as the page shows it: one blank between words.
  resultsQuery_.clear();
  const std::string typedUtf8 = FromWx(typed);
  for (char c : TrimControl(typedUtf8)) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    if (!blank || resultsQuery_.empty() || resultsQuery_.back() != ' ')
      resultsQuery_ += blank ? ' ' : c;
  }
  searchButton_->Disable();
  resultsTree_->DeleteChildren(resultsTree_->GetRootItem());
  // Lines under the captions about as long as the list is wide now, past
  // the captions' indent (an average character's width, less a tenth for
  // the wider ones).
  const int room = resultsTree_->GetClientSize().x - resultsTree_->GetIndent() - 24;
  contextChars_ = static_cast<std::size_t>(
      std::clamp(room * 9 / 10 / std::max(resultsTree_->GetCharWidth(), 1), 12, 200));
  // A local cursor that says "working, but go on": the results already
  // listed can be clicked while the search runs.
  savedCursor_ = GetCursor();
  SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
  statusText_->SetLabel("Searching...");
  job_->Start(std::move(query), ranked_);
}

void SearchPanel::ResultsFound(std::deque<SearchHit> hits) {
  if (unlisted_.empty())
    unlisted_.swap(hits);
  else
    std::move(hits.begin(), hits.end(), std::back_inserter(unlisted_));
  wxWakeUpIdle();  // listed a slice per idle turn
}

void SearchPanel::SearchEnded(SearchOutcome outcome) {
  endedWith_ = std::move(outcome);
  // With nothing left to list, the search finishes at once.
  if (unlisted_.empty()) ListSlice();
}

bool SearchPanel::ListSlice() {
  if (!unlisted_.empty()) {
    const auto started = std::chrono::steady_clock::now();
    const std::size_t count = std::min(unlisted_.size(), sliceSize_);
    resultsTree_->Freeze();
    for (std::size_t i = 0; i < count; ++i) {
      SearchHit& hit = unlisted_.front();
      const std::string name = IsValidUtf8(hit.name) ? hit.name : Windows1252ToUtf8(hit.name);
      // A title listed before gets its entry name now too.
      for (std::size_t changed : captions_.Add(hit.caption, name)) {
        const wxString caption = CaptionText(captions_.Caption(changed));
        if (changed < items_.size())
          resultsTree_->SetItemText(items_[changed], caption);
        else
          items_.push_back(resultsTree_->AppendResult(caption, RowContext(hit.context),
                                                      new ResultIndex(names_.size())));
      }
      names_.push_back(std::move(hit.name));
      contexts_.push_back(std::move(hit.context));
      unlisted_.pop_front();
    }
    resultsTree_->Thaw();  // lays out the new nodes
    // The next slice as large as fits the time, judged by this one.
    const auto took =
        std::max<std::int64_t>(1, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - started)
                                      .count());
    sliceSize_ = std::clamp<std::size_t>(
        static_cast<std::size_t>(static_cast<std::int64_t>(count) * kSliceTime.count() / took),
        kMinSlice, kMaxSlice);
  }
  if (unlisted_.empty() && endedWith_) {
    const SearchOutcome outcome = std::move(*endedWith_);
    endedWith_.reset();
    Finish(outcome);
  }
  return !unlisted_.empty();
}

void SearchPanel::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (!unlisted_.empty() && ListSlice()) event.RequestMore();
}

void SearchPanel::Finish(const SearchOutcome& outcome) {
  searching_ = false;
  ++finished_;
  searchButton_->Enable();
  SetCursor(savedCursor_);
  if (const std::vector<std::size_t> order = job_->TakeRankedOrder(); !order.empty())
    ListInOrder(order);
  const std::size_t count = resultsTree_->GetChildrenCount(resultsTree_->GetRootItem(), false);
  statusText_->SetLabel(ToWx(FillIn(foundText_, 'd', std::to_string(count))));
  if (onFinished_) onFinished_();
  // Last, because the error box runs its own event loop.
  if (!outcome.failed()) return;
  const std::string message = outcome.error.empty() ? "Unknown error" : outcome.error;
  if (hooks_.reportError)
    hooks_.reportError(message);
  else
    ReportError(message);
}

void SearchPanel::ListInOrder(const std::vector<std::size_t>& order) {
  if (order.size() != names_.size()) return;
  std::vector<std::string> names;
  std::vector<MatchContext> contexts;
  for (const std::size_t i : order) {
    names.push_back(std::move(names_[i]));
    contexts.push_back(std::move(contexts_[i]));
  }
  names_ = std::move(names);
  contexts_ = std::move(contexts);
  ResultCaptions listed;
  std::vector<std::string> captions;
  for (const std::size_t i : order) captions.push_back(captions_.Title(i));
  resultsTree_->Freeze();
  resultsTree_->DeleteChildren(resultsTree_->GetRootItem());
  items_.clear();
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::string name = IsValidUtf8(names_[i]) ? names_[i] : Windows1252ToUtf8(names_[i]);
    for (std::size_t changed : listed.Add(captions[i], name)) {
      const wxString caption = CaptionText(listed.Caption(changed));
      if (changed < items_.size())
        resultsTree_->SetItemText(items_[changed], caption);
      else
        items_.push_back(resultsTree_->AppendResult(caption, RowContext(contexts_[changed]),
                                                    new ResultIndex(changed)));
    }
  }
  resultsTree_->Thaw();
  captions_ = std::move(listed);
  ShowContext();
}

wxString SearchPanel::RowContext(const MatchContext& context) const {
  if (!ranked_) return wxString();
  return CaptionText(ContextLine(context, contextChars_ / 3, contextChars_));
}

// The selected result's text around its first match, below the list.
void SearchPanel::ShowContext() {
  const auto index = IndexOf(resultsTree_->GetSelection());
  const wxString shown =
      index && *index < contexts_.size() ? CaptionText(contexts_[*index].text) : wxString();
  if (shown == contextShown_) return;
  contextShown_ = shown;
  WrapContext();
}

void SearchPanel::WrapContext() {
  if (!contextText_) return;
  contextText_->SetLabelText(contextShown_);
  contextText_->Wrap(std::max(contextText_->GetSize().x, 1));
}

void SearchPanel::OpenSelectedResult() {
  const wxTreeItemId item = resultsTree_->GetSelection();
  if (const auto index = IndexOf(item)) Open(*index);
}

std::optional<std::size_t> SearchPanel::IndexOf(const wxTreeItemId& item) const {
  if (!item.IsOk()) return std::nullopt;
  const auto* data = dynamic_cast<const ResultIndex*>(resultsTree_->GetItemData(item));
  if (!data || data->index >= names_.size()) return std::nullopt;
  return data->index;
}

void SearchPanel::Open(std::size_t index) {
  if (index >= names_.size()) return;
  const std::string_view page = TrimControl(names_[index]);
  const std::string address = hooks_.pageAddress ? hooks_.pageAddress(page) : std::string(page);
  if (hooks_.openResult) hooks_.openResult(address, resultsQuery_);
}

void SearchPanel::OnTreeLeftDown(wxMouseEvent& event) {
  event.Skip();  // the tree selects the node
  pressed_.reset();
  int flags = 0;
  const wxTreeItemId item = resultsTree_->HitTest(event.GetPosition(), flags);
  // Anywhere on the result's row: the row is what the tree highlights.
  if (!(flags & (wxTREE_HITTEST_ONITEM | wxTREE_HITTEST_ONITEMINDENT | wxTREE_HITTEST_ONITEMRIGHT)))
    return;
  pressed_ = IndexOf(item);
  // The system's tree on Windows follows the press in a loop of its own and
  // takes the release there: no release event comes. Once the press has been
  // handled, a button already up is the release.
  guiCalls_.Post([this, generation = generation_] {
    if (generation == generation_ && pressed_ && !wxGetMouseState().LeftIsDown()) OpenPressed();
  });
}

void SearchPanel::OnTreeLeftUp(wxMouseEvent& event) {
  event.Skip();
  OpenPressed();
}

void SearchPanel::OpenPressed() {
  if (!pressed_) return;
  const std::size_t index = *pressed_;
  pressed_.reset();
  // Opened after the tree has finished with the click. The node clicked is
  // the one opened, even when more clicks come before this runs.
  guiCalls_.Post([this, index, generation = generation_] {
    if (generation == generation_) Guarded([this, index] { Open(index); });
  });
}

void SearchPanel::OnTreeKey(wxTreeEvent& event) {
  event.Skip();
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) Guarded([this] { OpenSelectedResult(); });
}

}  // namespace ebook
