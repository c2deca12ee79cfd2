#include "search/ui/SearchRunner.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "common/AsciiText.h"
#include "container/BookImage.h"

namespace ebook {

namespace {

// How often results found meanwhile are added to the tree, and how many at
// most per turn of the event loop (so that a repaint never waits long).
constexpr int kDrainMs = 40;
constexpr std::size_t kBatch = 1000;
// Longer captions are shortened for the list; nobody reads a title that long,
// and measuring a huge label would stall the tree.
constexpr std::size_t kMaxCaptionChars = 300;

const wxMBConv& Windows1252() {
  static wxCSConv conv("windows-1252");
  return conv.IsOk() ? static_cast<const wxMBConv&>(conv)
                     : static_cast<const wxMBConv&>(wxConvISO8859_1);
}

std::string TrimmedUtf8(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(TrimControl(std::string_view(utf8.data(), utf8.length())));
}

bool HasHighBytes(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

// The message of the exception being handled.
std::string CurrentMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

// Index data of a result node: its position in the result list.
class ResultIndex : public wxTreeItemData {
 public:
  explicit ResultIndex(std::size_t i) : index(i) {}
  std::size_t index;
};

}  // namespace

std::string SearchRunner::QueryBytes(const wxString& typed) {
  if (typed.empty()) return {};
  // A text that windows-1252 cannot hold converts to nothing.
  const wxScopedCharBuffer ansi = typed.mb_str(Windows1252());
  if (ansi.length() > 0) return std::string(ansi.data(), ansi.length());
  const wxScopedCharBuffer utf8 = typed.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

wxString SearchRunner::CaptionText(const std::string& caption) {
  wxString text;
  if (HasHighBytes(caption)) text = wxString::FromUTF8(caption.data(), caption.size());
  if (text.empty() && !caption.empty()) {
    text = wxString(caption.data(), Windows1252(), caption.size());
    if (text.empty()) text = wxString(caption.data(), wxConvISO8859_1, caption.size());
  }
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
    : edit_(controls.edit),
      button_(controls.button),
      tree_(controls.tree),
      status_(controls.status),
      busyWindow_(controls.button ? controls.button->GetParent() : nullptr),
      image_(image),
      prefix_(std::move(prefix)),
      open_(std::move(open)),
      error_(std::move(error)) {
  if (button_) button_->Bind(wxEVT_BUTTON, &SearchRunner::OnButton, this);
  if (edit_) {
    edit_->Bind(wxEVT_CHAR, &SearchRunner::OnEditChar, this);
    edit_->Bind(wxEVT_TEXT_ENTER, &SearchRunner::OnEditEnter, this);
  }
  if (tree_) {
    tree_->Bind(wxEVT_LEFT_DOWN, &SearchRunner::OnTreeLeftDown, this);
    tree_->Bind(wxEVT_LEFT_UP, &SearchRunner::OnTreeLeftUp, this);
    tree_->Bind(wxEVT_TREE_KEY_DOWN, &SearchRunner::OnTreeKey, this);
  }
  sink_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Drain(); });
}

SearchRunner::~SearchRunner() {
  drainTimer_.Stop();
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  if (running_) {
    // A search cut short by our end leaves the controls usable.
    if (button_) button_->Enable();
    if (busyWindow_) busyWindow_->SetCursor(savedCursor_);
  }
  if (button_) button_->Unbind(wxEVT_BUTTON, &SearchRunner::OnButton, this);
  if (edit_) {
    edit_->Unbind(wxEVT_CHAR, &SearchRunner::OnEditChar, this);
    edit_->Unbind(wxEVT_TEXT_ENTER, &SearchRunner::OnEditEnter, this);
  }
  if (tree_) {
    tree_->Unbind(wxEVT_LEFT_DOWN, &SearchRunner::OnTreeLeftDown, this);
    tree_->Unbind(wxEVT_LEFT_UP, &SearchRunner::OnTreeLeftUp, this);
    tree_->Unbind(wxEVT_TREE_KEY_DOWN, &SearchRunner::OnTreeKey, this);
  }
}

void SearchRunner::Button1Click() {
  // Enter in the field reaches here while the button is disabled.
  if (running_ || !edit_) return;
  const wxString typed = edit_->GetValue();
  const std::string query = FullTextSearch::NormalizeQuery(QueryBytes(typed));
  if (query.empty()) return;
  Start(query, TrimmedUtf8(typed));
}

void SearchRunner::Edit1KeyPress(int& key) {
  if (key != 13) return;
  key = 0;
  Button1Click();
}

void SearchRunner::SearchTreeClick() {
  if (!tree_) return;
  const wxTreeItemId item = tree_->GetSelection();
  if (!item.IsOk()) return;
  if (const auto index = IndexOf(item)) Open(*index);
}

std::optional<std::size_t> SearchRunner::IndexOf(const wxTreeItemId& item) const {
  if (!tree_ || !item.IsOk()) return std::nullopt;
  const auto* data = dynamic_cast<const ResultIndex*>(tree_->GetItemData(item));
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
  if (button_) button_->Disable();
  if (tree_) {
    const wxTreeItemId root = tree_->GetRootItem();
    if (root.IsOk())
      tree_->DeleteChildren(root);
    else
      tree_->AddRoot("");
  }
  if (busyWindow_) {
    // A local cursor that says "working, but go on": the results already
    // listed can be clicked while the search runs.
    savedCursor_ = busyWindow_->GetCursor();
    busyWindow_->SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
  }
  if (status_) status_->SetLabel("Searching...");

  cancel_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    outcome_.reset();
  }
  drainTimer_.Start(kDrainMs);
  try {
    worker_ = std::thread(&SearchRunner::RunWorker, this, query);
  } catch (...) {
    SearchOutcome failed;
    failed.ran = true;
    failed.error = CurrentMessage();
    failed.failure = std::current_exception();
    Finish(std::move(failed));
  }
}

void SearchRunner::RunWorker(std::string query) {
  SearchOutcome outcome;
  try {
    SearchHooks hooks;
    hooks.cancel = &cancel_;
    hooks.onHit = [this](const SearchHit& hit) {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(hit);
    };
    outcome = FullTextSearch(image_).Run(query, hooks);
  } catch (...) {
    // The core reports damaged pages in the outcome; this is for what it
    // cannot, such as running out of memory on a huge page.
    outcome.ran = true;
    outcome.error = CurrentMessage();
    outcome.failure = std::current_exception();
  }
  outcome.hits.clear();  // they came through the queue
  std::lock_guard<std::mutex> lock(mutex_);
  outcome_ = std::move(outcome);
  sink_.CallAfter([this] { Drain(); });  // finish without waiting for the timer
}

void SearchRunner::Drain() {
  std::vector<SearchHit> batch;
  std::optional<SearchOutcome> outcome;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!queue_.empty() && batch.size() < kBatch) {
      batch.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    if (!queue_.empty()) {
      // The rest next turn, after the window has had its events.
      if (outcome_) sink_.CallAfter([this] { Drain(); });
    } else if (outcome_) {
      outcome = std::move(outcome_);
      outcome_.reset();
    }
  }
  if (!batch.empty() && tree_) {
    wxTreeItemId root = tree_->GetRootItem();
    if (!root.IsOk()) root = tree_->AddRoot("");
    for (SearchHit& hit : batch) {
      tree_->AppendItem(root, CaptionText(hit.caption), -1, -1, new ResultIndex(names_.size()));
      names_.push_back(std::move(hit.name));
    }
  }
  if (outcome) Finish(std::move(*outcome));
}

void SearchRunner::Finish(SearchOutcome outcome) {
  drainTimer_.Stop();
  if (worker_.joinable()) worker_.join();  // it has nothing left to do
  running_ = false;
  ++finished_;
  if (button_) button_->Enable();
  if (busyWindow_) busyWindow_->SetCursor(savedCursor_);
  std::size_t count = 0;
  if (tree_ && tree_->GetRootItem().IsOk())
    count = tree_->GetChildrenCount(tree_->GetRootItem(), false);
  if (status_) status_->SetLabel(wxString::Format("%zu Pages found", count));
  if (onFinished_) onFinished_();
  // Last, because the error box runs its own event loop.
  if (outcome.failed() && error_) error_(outcome.error.empty() ? "Unknown error" : outcome.error);
}

template <class F>
void SearchRunner::Guard(F&& body) {
  try {
    body();
  } catch (...) {
    if (!error_) throw;
    error_(CurrentMessage());
  }
}

void SearchRunner::OnButton(wxCommandEvent&) {
  Guard([this] { Button1Click(); });
}

void SearchRunner::OnEditChar(wxKeyEvent& event) {
  int key = event.GetKeyCode();
  if (key == WXK_NUMPAD_ENTER) key = 13;
  Guard([this, &key] { Edit1KeyPress(key); });
  if (key != 0) event.Skip();
}

// Where the toolkit turns Enter into this event without a key event first.
void SearchRunner::OnEditEnter(wxCommandEvent&) {
  Guard([this] { Button1Click(); });
}

void SearchRunner::OnTreeLeftDown(wxMouseEvent& event) {
  event.Skip();  // the tree selects the node
  pressed_.reset();
  if (!tree_) return;
  int flags = 0;
  const wxTreeItemId item = tree_->HitTest(event.GetPosition(), flags);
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
    if (generation == generation_) Guard([this, index] { Open(index); });
  });
}

void SearchRunner::OnTreeKey(wxTreeEvent& event) {
  event.Skip();
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) Guard([this] { SearchTreeClick(); });
}

}  // namespace ebook
