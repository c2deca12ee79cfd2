/*
 * Runs a search on a worker thread and hands its hits to the GUI thread in batches. The worker
 * fills queue_ and finally outcome_ under mutex_; Deliver swaps both out under the same lock and
 * reports after releasing it. The outcome is stored after the last hit, so SearchEnded follows the
 * final ResultsFound.
 */
#include "search/ui/SearchJob.h"

#include <exception>
#include <utility>

#include "common/ui/UserMessages.h"
#include "platform/Threads.h"

namespace ebook {

namespace {

SearchOutcome FailedOutcome(std::exception_ptr failure) {
  SearchOutcome outcome;
  outcome.ran = true;
  outcome.error = MessageOf(failure);
  outcome.failure = failure;
  return outcome;
}

}  // namespace

SearchJob::SearchJob(const BookImage& image, SearchResults& results, Progress progress)
    : image_(image), results_(results), progress_(std::move(progress)) {}

SearchJob::~SearchJob() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void SearchJob::Start(std::string query) {
  if (worker_.joinable()) worker_.join();  // an ended search's worker
  // A cancelled search leaves this set, which would stop the next one too.
  cancel_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    outcome_.reset();
    deliveryPosted_ = false;
  }
  try {
    worker_ = std::thread(&SearchJob::Run, this, std::move(query));
  } catch (...) {
    // No worker exists to post a delivery, so the failure is reported at once, before Start
    // returns.
    results_.SearchEnded(FailedOutcome(std::current_exception()));
  }
}

void SearchJob::Run(std::string query) {
  SearchOutcome outcome;
  try {
    SearchHooks hooks;
    hooks.cancel = &cancel_;
    hooks.onWorkerStart = LowerThisThreadPriority;
    hooks.onProgress = progress_;
    hooks.onHit = [this](const SearchHit& hit) {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(hit);
      PostDelivery();
    };
    outcome = FullTextSearch(image_).Run(query, hooks);
  } catch (...) {
    // The core reports damaged pages in the outcome; this is for what it
    // cannot, such as running out of memory on a huge page.
    outcome = FailedOutcome(std::current_exception());
  }
  outcome.hits.clear();  // they came through the queue
  std::lock_guard<std::mutex> lock(mutex_);
  outcome_ = std::move(outcome);
  PostDelivery();
}

void SearchJob::PostDelivery() {
  // One pending delivery takes whatever is queued by the time it runs: three hits found before
  // then make one report of three.
  if (deliveryPosted_) return;
  deliveryPosted_ = true;
  guiCalls_.Post([this] { Deliver(); });
}

void SearchJob::Deliver() {
  std::deque<SearchHit> hits;
  std::optional<SearchOutcome> outcome;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared under the same lock as the swaps, so a hit queued just afterwards posts a new
    // delivery instead of being stranded.
    deliveryPosted_ = false;
    hits.swap(queue_);
    outcome.swap(outcome_);
  }
  if (!hits.empty()) results_.ResultsFound(std::move(hits));
  if (!outcome) return;
  // Joined before the report, so that worker_ is free again when SearchEnded is called.
  if (worker_.joinable()) worker_.join();  // it has nothing left to do
  results_.SearchEnded(std::move(*outcome));
}

}  // namespace ebook
