#pragma once
// The all-pages search in the window: runs the search core on a worker thread
// over the book image and fills the search panel's controls as results come.
//
// The search panel keeps its controls; the runner binds their events (the button,
// Enter in the search field, clicks and Enter in the results tree) and leaves
// everything else alone. The window stays usable during a search: results are
// listed in container order as they are found and can be opened at once.
//
// Threads: the worker only reads the const book image and hands its results to
// a queue; everything that touches a control runs on the GUI thread. The
// destructor stops and joins the worker, so no callback comes after it.

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/weakref.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/FullTextSearch.h"

class wxButton;
class wxMouseEvent;
class wxKeyEvent;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;
class wxTreeItemId;
class wxWindow;

namespace ebook {

class BookImage;

class SearchRunner {
 public:
  // The search panel's controls (owned by the panel). The tree needs a
  // hidden root: results are its top-level nodes.
  struct Controls {
    wxTextCtrl* queryField = nullptr;
    wxButton* searchButton = nullptr;
    wxTreeCtrl* resultsTree = nullptr;
    wxStaticText* statusText = nullptr;
  };
  // Opens a result: the page's address (location prefix + entry name) and
  // the search text as typed (UTF-8, trimmed), for highlighting it in the page.
  using OpenResult = std::function<void(const std::string& address, const std::string& query)>;
  // Shows an error (a damaged page ended the search) in the window's error box.
  using ReportError = std::function<void(const std::string& message)>;
  // The location prefix, read when a result opens (the window fixes it
  // during its set-up, after the controls exist).
  using LocationPrefix = std::function<std::string()>;

  // `image` must outlive the runner. Binds the controls' events.
  SearchRunner(const Controls& controls, const BookImage& image, LocationPrefix prefix,
               OpenResult open, ReportError error);
  // Stops a running search and waits for the worker; unbinds the events.
  ~SearchRunner();
  SearchRunner(const SearchRunner&) = delete;
  SearchRunner& operator=(const SearchRunner&) = delete;

  // Starts a search for the text of the search field. A blank text does
  // nothing at all; while a search runs, another request is ignored.
  void StartSearch();
  // Enter (13) runs the search and is consumed (set to 0); other keys pass.
  void OnQueryKey(int& key);
  // Opens the selected result, if any (again, when it is already shown).
  void OpenSelectedResult();

  // Asks a running search to stop; it finishes as usual with the results so
  // far (the window may call this when it closes).
  void Cancel();

  bool running() const { return running_; }
  // The entry names of the listed results, one per tree node, in order.
  const std::vector<std::string>& resultNames() const { return names_; }
  // Searches that have finished (including failed and cancelled ones).
  int searchesFinished() const { return finished_; }
  // Told after each search has finished and the panel shows its count (for
  // example to move the focus to the results).
  void SetOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }

  // How the search text becomes the bytes searched (see ToBookBytes).
  static std::string QueryBytes(const wxString& typed);
  // How an 8-bit caption is shown: book text (see ToWx) where runs of
  // control characters and blanks become one blank, and overlong captions
  // are shortened.
  static wxString CaptionText(const std::string& caption);

 private:
  void Start(const std::string& query, const std::string& typedQuery);
  void RunWorker(std::string query);  // on the worker thread
  // Takes what the worker has handed over (on the GUI thread).
  void TakeDelivery();
  // Lists one slice of the results taken; finishes when all are listed and
  // the outcome has come. True while results wait to be listed.
  bool ListSlice();
  void OnIdle(wxIdleEvent& event);
  void Finish(SearchOutcome outcome);
  // Opens result `index` of the current list.
  void Open(std::size_t index);
  // The result index of a tree node, or none.
  std::optional<std::size_t> IndexOf(const wxTreeItemId& item) const;

  void OnButton(wxCommandEvent& event);
  void OnQueryChar(wxKeyEvent& event);
  void OnQueryEnter(wxCommandEvent& event);
  void OnTreeLeftDown(wxMouseEvent& event);
  void OnTreeLeftUp(wxMouseEvent& event);
  void OnTreeKey(wxTreeEvent& event);

  wxWeakRef<wxTextCtrl> queryField_;
  wxWeakRef<wxButton> searchButton_;
  wxWeakRef<wxTreeCtrl> resultsTree_;
  wxWeakRef<wxStaticText> statusText_;
  // The window that shows the busy cursor: the panel holding the button.
  wxWeakRef<wxWindow> busyWindow_;
  wxCursor savedCursor_;
  const BookImage& image_;
  LocationPrefix prefix_;
  OpenResult open_;
  ReportError error_;
  std::function<void()> onFinished_;

  // GUI thread only.
  bool running_ = false;
  int finished_ = 0;
  std::vector<std::string> names_;
  std::string resultsQuery_;  // the text the listed results were found for
  int generation_ = 0;        // counts searches started, so a late click finds its list gone
  // The result pressed with the mouse, opened when the button goes up.
  std::optional<std::size_t> pressed_;
  // Results taken from the worker, not yet in the tree; the outcome once
  // the worker is done.
  std::deque<SearchHit> unlisted_;
  std::optional<SearchOutcome> finalOutcome_;
  // Results listed per slice, sized so that a slice takes a few milliseconds.
  std::size_t sliceSize_;

  // Shared with the worker.
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::deque<SearchHit> queue_;
  std::optional<SearchOutcome> outcome_;
  // Whether a delivery is on its way to the GUI thread: one call per batch of
  // results, however many the worker finds meanwhile.
  bool deliveryPosted_ = false;

  // Receives the worker's deliveries on the GUI thread; its pending calls die
  // with it.
  wxEvtHandler sink_;
};

}  // namespace ebook
