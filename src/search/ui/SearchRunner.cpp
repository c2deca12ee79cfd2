#include "search/ui/SearchRunner.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <iterator>
#include <utility>

#include "common/AsciiText.h"
#include "common/ui/BookText.h"
#include "common/ui/UserMessages.h"
#include "container/BookImage.h"
#include "platform/Threads.h"

namespace ebook {

namespace {

// Results are added to the tree in slices, one per idle turn of the event
// loop, each taking about this long (the tree lays out the new nodes and
// measures their captions as it thaws), so that a repaint or a click never
// waits long even when every page is a result.
constexpr std::chrono::microseconds kSliceTime{6000};
constexpr std::size_t kFirstSlice = 100;
constexpr std::size_t kMinSlice = 10;
constexpr std::size_t kMaxSlice = 2000;
// Longer captions are shortened for the list; nobody reads a title that long,
// and measuring a huge label would stall the tree.
constexpr std::size_t kMaxCaptionChars = 300;

std::string TrimmedUtf8(const wxString& text) {
  const std::string utf8 = FromWx(text);
  return std::string(TrimControl(utf8));
}

// Index data of a result node: its position in the result list.
class ResultIndex : public wxTreeItemData {
 public:
  explicit ResultIndex(std::size_t i) : index(i) {}
  std::size_t index;
};

}  // namespace

std::string SearchRunner::QueryBytes(const wxString& typed) { return ToBookBytes(typed); }

wxString SearchRunner::CaptionText(const std::string& caption) {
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

SearchRunner::SearchRunner(const Controls& controls, const BookImage& image, LocationPrefix prefix,
                           OpenResult open, ReportError error)
    : queryField_(controls.queryField),
      searchButton_(controls.searchButton),
      resultsTree_(controls.resultsTree),
      statusText_(controls.statusText),
      busyWindow_(controls.searchButton ? controls.searchButton->GetParent() : nullptr),
      image_(image),
      prefix_(std::move(prefix)),
      open_(std::move(open)),
      error_(std::move(error)),
      sliceSize_(kFirstSlice) {
  if (searchButton_) searchButton_->Bind(wxEVT_BUTTON, &SearchRunner::OnButton, this);
  if (queryField_) {
    queryField_->Bind(wxEVT_CHAR, &SearchRunner::OnQueryChar, this);
    queryField_->Bind(wxEVT_TEXT_ENTER, &SearchRunner::OnQueryEnter, this);
  }
  if (resultsTree_) {
    resultsTree_->Bind(wxEVT_LEFT_DOWN, &SearchRunner::OnTreeLeftDown, this);
    resultsTree_->Bind(wxEVT_LEFT_UP, &SearchRunner::OnTreeLeftUp, this);
    resultsTree_->Bind(wxEVT_TREE_KEY_DOWN, &SearchRunner::OnTreeKey, this);
    resultsTree_->Bind(wxEVT_IDLE, &SearchRunner::OnIdle, this);
  }
}

SearchRunner::~SearchRunner() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  if (running_) {
    // A search cut short by our end leaves the controls usable.
    if (searchButton_) searchButton_->Enable();
    if (busyWindow_) busyWindow_->SetCursor(savedCursor_);
  }
  if (searchButton_) searchButton_->Unbind(wxEVT_BUTTON, &SearchRunner::OnButton, this);
  if (queryField_) {
    queryField_->Unbind(wxEVT_CHAR, &SearchRunner::OnQueryChar, this);
    queryField_->Unbind(wxEVT_TEXT_ENTER, &SearchRunner::OnQueryEnter, this);
  }
  if (resultsTree_) {
    resultsTree_->Unbind(wxEVT_LEFT_DOWN, &SearchRunner::OnTreeLeftDown, this);
    resultsTree_->Unbind(wxEVT_LEFT_UP, &SearchRunner::OnTreeLeftUp, this);
    resultsTree_->Unbind(wxEVT_TREE_KEY_DOWN, &SearchRunner::OnTreeKey, this);
    resultsTree_->Unbind(wxEVT_IDLE, &SearchRunner::OnIdle, this);
  }
}

void SearchRunner::StartSearch() {
  // Enter in the field reaches here while the button is disabled.
  if (running_ || !queryField_) return;
  const wxString typed = queryField_->GetValue();
  const std::string query = FullTextSearch::NormalizeQuery(QueryBytes(typed));
  if (query.empty()) return;
  Start(query, TrimmedUtf8(typed));
}

void SearchRunner::OnQueryKey(int& key) {
  if (key != 13) return;
  key = 0;
  StartSearch();
}

void SearchRunner::OpenSelectedResult() {
  if (!resultsTree_) return;
  const wxTreeItemId item = resultsTree_->GetSelection();
  if (!item.IsOk()) return;
  if (const auto index = IndexOf(item)) Open(*index);
}

std::optional<std::size_t> SearchRunner::IndexOf(const wxTreeItemId& item) const {
  if (!resultsTree_ || !item.IsOk()) return std::nullopt;
  const auto* data = dynamic_cast<const ResultIndex*>(resultsTree_->GetItemData(item));
  if (!data || data->index >= names_.size()) return std::nullopt;
  return data->index;
}

void SearchRunner::Open(std::size_t index) {
  if (index >= names_.size()) return;
  const std::string address =
      (prefix_ ? prefix_() : std::string()) + std::string(TrimControl(names_[index]));
  if (open_) open_(address, resultsQuery_);
}

void SearchRunner::Cancel() { cancel_ = true; }

void SearchRunner::Start(const std::string& query, const std::string& typedQuery) {
  running_ = true;
  ++generation_;
  pressed_.reset();
  names_.clear();
  resultsQuery_ = typedQuery;
  if (searchButton_) searchButton_->Disable();
  if (resultsTree_) {
    const wxTreeItemId root = resultsTree_->GetRootItem();
    if (root.IsOk())
      resultsTree_->DeleteChildren(root);
    else
      resultsTree_->AddRoot("");
  }
  if (busyWindow_) {
    // A local cursor that says "working, but go on": the results already
    // listed can be clicked while the search runs.
    savedCursor_ = busyWindow_->GetCursor();
    busyWindow_->SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
  }
  if (statusText_) statusText_->SetLabel("Searching...");

  cancel_ = false;
  unlisted_.clear();
  finalOutcome_.reset();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    outcome_.reset();
    deliveryPosted_ = false;
  }
  try {
    worker_ = std::thread(&SearchRunner::RunWorker, this, query);
  } catch (...) {
    SearchOutcome failed;
    failed.ran = true;
    failed.error = MessageOf(std::current_exception());
    failed.failure = std::current_exception();
    Finish(std::move(failed));
  }
}

void SearchRunner::RunWorker(std::string query) {
  SearchOutcome outcome;
  try {
    SearchHooks hooks;
    hooks.cancel = &cancel_;
    hooks.onWorkerStart = LowerThisThreadPriority;
    hooks.onHit = [this](const SearchHit& hit) {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(hit);
      if (!deliveryPosted_) {
        deliveryPosted_ = true;
        sink_.CallAfter([this] { TakeDelivery(); });
      }
    };
    outcome = FullTextSearch(image_).Run(query, hooks);
  } catch (...) {
    // The core reports damaged pages in the outcome; this is for what it
    // cannot, such as running out of memory on a huge page.
    outcome.ran = true;
    outcome.error = MessageOf(std::current_exception());
    outcome.failure = std::current_exception();
  }
  outcome.hits.clear();  // they came through the queue
  std::lock_guard<std::mutex> lock(mutex_);
  outcome_ = std::move(outcome);
  if (!deliveryPosted_) {
    deliveryPosted_ = true;
    sink_.CallAfter([this] { TakeDelivery(); });
  }
}

void SearchRunner::TakeDelivery() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    deliveryPosted_ = false;
    if (unlisted_.empty())
      unlisted_.swap(queue_);
    else
      std::move(queue_.begin(), queue_.end(), std::back_inserter(unlisted_));
    queue_.clear();
    if (outcome_) {
      finalOutcome_ = std::move(outcome_);
      outcome_.reset();
    }
  }
  // Listed a slice per idle turn from here on; with nothing to list, a
  // search that has ended finishes at once.
  if (unlisted_.empty() || !resultsTree_)
    ListSlice();
  else
    wxWakeUpIdle();
}

bool SearchRunner::ListSlice() {
  if (!unlisted_.empty() && resultsTree_) {
    const auto started = std::chrono::steady_clock::now();
    const std::size_t count = std::min(unlisted_.size(), sliceSize_);
    resultsTree_->Freeze();
    wxTreeItemId root = resultsTree_->GetRootItem();
    if (!root.IsOk()) root = resultsTree_->AddRoot("");
    for (std::size_t i = 0; i < count; ++i) {
      SearchHit& hit = unlisted_.front();
      resultsTree_->AppendItem(root, CaptionText(hit.caption), -1, -1,
                               new ResultIndex(names_.size()));
      names_.push_back(std::move(hit.name));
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
  } else if (!resultsTree_) {
    unlisted_.clear();
  }
  if (unlisted_.empty() && finalOutcome_) {
    SearchOutcome outcome = std::move(*finalOutcome_);
    finalOutcome_.reset();
    Finish(std::move(outcome));
  }
  return !unlisted_.empty();
}

void SearchRunner::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (!unlisted_.empty() && ListSlice()) event.RequestMore();
}

void SearchRunner::Finish(SearchOutcome outcome) {
  if (worker_.joinable()) worker_.join();  // it has nothing left to do
  running_ = false;
  ++finished_;
  if (searchButton_) searchButton_->Enable();
  if (busyWindow_) busyWindow_->SetCursor(savedCursor_);
  std::size_t count = 0;
  if (resultsTree_ && resultsTree_->GetRootItem().IsOk())
    count = resultsTree_->GetChildrenCount(resultsTree_->GetRootItem(), false);
  if (statusText_) statusText_->SetLabel(wxString::Format("%zu Pages found", count));
  if (onFinished_) onFinished_();
  // Last, because the error box runs its own event loop.
  if (outcome.failed() && error_) error_(outcome.error.empty() ? "Unknown error" : outcome.error);
}

void SearchRunner::OnButton(wxCommandEvent&) {
  Guarded([this] { StartSearch(); });
}

void SearchRunner::OnQueryChar(wxKeyEvent& event) {
  int key = event.GetKeyCode();
  if (key == WXK_NUMPAD_ENTER) key = 13;
  Guarded([this, &key] { OnQueryKey(key); });
  if (key != 0) event.Skip();
}

// Where the toolkit turns Enter into this event without a key event first.
void SearchRunner::OnQueryEnter(wxCommandEvent&) {
  Guarded([this] { StartSearch(); });
}

void SearchRunner::OnTreeLeftDown(wxMouseEvent& event) {
  event.Skip();  // the tree selects the node
  pressed_.reset();
  if (!resultsTree_) return;
  int flags = 0;
  const wxTreeItemId item = resultsTree_->HitTest(event.GetPosition(), flags);
  if (flags & wxTREE_HITTEST_ONITEM) pressed_ = IndexOf(item);
}

void SearchRunner::OnTreeLeftUp(wxMouseEvent& event) {
  event.Skip();
  if (!pressed_) return;
  const std::size_t index = *pressed_;
  pressed_.reset();
  // Opened after the tree has finished with the click. The node clicked is
  // the one opened, even when more clicks come before this runs.
  sink_.CallAfter([this, index, generation = generation_] {
    if (generation == generation_) Guarded([this, index] { Open(index); });
  });
}

void SearchRunner::OnTreeKey(wxTreeEvent& event) {
  event.Skip();
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) Guarded([this] { OpenSelectedResult(); });
}

}  // namespace ebook
