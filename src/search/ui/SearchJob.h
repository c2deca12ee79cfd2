#pragma once
// The all-pages search as a job of the window: the search core runs on a
// worker thread over the book image, and what it finds is reported on the
// GUI thread through SearchResults.
//
// Threads: the worker only reads the const book image and hands its results
// to a queue; the reports run on the GUI thread, one per batch of results
// however many the worker finds meanwhile. The destructor stops and joins the
// worker, and no report comes after it.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/ui/GuiThreadCalls.h"
#include "search/FullTextSearch.h"

namespace ebook {

class BookImage;

// What the search job reports to, on the GUI thread.
class SearchResults {
 public:
  virtual ~SearchResults() = default;
  // Results found since the last report, in container order.
  virtual void ResultsFound(std::deque<SearchHit> hits) = 0;
  // The search has ended, after its last results were reported; the
  // outcome's hits are not repeated (they came through ResultsFound).
  virtual void SearchEnded(SearchOutcome outcome) = 0;
};

class SearchJob {
 public:
  // Called on the search thread after each entry (entries done, in all).
  using Progress = std::function<void(std::size_t, std::size_t)>;

  // `image` and `results` must outlive the job.
  SearchJob(const BookImage& image, SearchResults& results, Progress progress = {});
  // Stops a running search and waits for the worker.
  ~SearchJob();
  SearchJob(const SearchJob&) = delete;
  SearchJob& operator=(const SearchJob&) = delete;

  // Starts searching `query` (as FullTextSearch::NormalizeQuery makes it, not
  // empty). The previous search must have ended.
  void Start(std::string query);
  // Asks a running search to stop; it ends as usual with the results so far.
  void Cancel() { cancel_ = true; }

 private:
  void Run(std::string query);  // on the worker thread
  void PostDelivery();          // with mutex_ held
  void Deliver();               // on the GUI thread

  const BookImage& image_;
  SearchResults& results_;
  Progress progress_;

  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::deque<SearchHit> queue_;
  std::optional<SearchOutcome> outcome_;
  bool deliveryPosted_ = false;  // a delivery is on its way to the GUI thread
  GuiThreadCalls guiCalls_;
};

}  // namespace ebook
