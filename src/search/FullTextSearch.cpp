#include "search/FullTextSearch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "common/AsciiText.h"
#include "container/BookImage.h"
#include "search/FoldedFind.h"
#include "search/PageReader.h"

namespace ebook {

std::string SearchOutcome::Status() const { return std::to_string(hits.size()) + " Pages found"; }

std::string FullTextSearch::NormalizeQuery(std::string_view text) {
  return std::string(TrimControl(AsciiLower(text)));
}

bool FullTextSearch::IsSearchedName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot);
  if (ext.find_first_of("\\:") != std::string_view::npos) return false;
  return ext == ".HTM" || ext == ".HTML" || ext == ".TXT";
}

std::string FullTextSearch::CaptionOf(std::string_view text, std::string_view name) {
  constexpr std::string_view kOpen = "<title>";
  constexpr std::string_view kClose = "</title>";
  const std::size_t open = FindFolded(text, kOpen);
  const std::size_t close = FindFolded(text, kClose);
  // A "</title>" before the end of the first "<title>" has no title text.
  if (open == std::string_view::npos || close == std::string_view::npos ||
      close < open + kOpen.size())
    return std::string(name);
  const std::size_t from = open + kOpen.size();
  return std::string(TrimControl(text.substr(from, close - from)));
}

namespace {

// One entry's result, written by the worker that searched it and published
// by its state.
struct PageResult {
  enum class State { kPending, kMiss, kHit, kFailed };
  std::atomic<State> state{State::kPending};
  std::string caption;
  std::string error;
  std::exception_ptr failure;
};

// Results are handed on in runs of up to this many entries: the calling
// thread sleeps until the last of a run is done instead of waking for every
// page, which on two busy cores costs the workers time.
constexpr std::size_t kHandOnRun = 64;

}  // namespace

// Workers take entries in container order from a shared counter and leave each
// result in its slot; the calling thread hands results on strictly in order,
// so a result is released only once every earlier entry is done, and a damaged
// entry ends the search exactly where the one-by-one walk would.
SearchOutcome FullTextSearch::Run(std::string_view text, const SearchHooks& hooks) const {
  SearchOutcome outcome;
  const std::string query = NormalizeQuery(text);
  if (query.empty()) return outcome;
  outcome.ran = true;

  const std::vector<std::string> names = image_.EntryNames();
  const std::unique_ptr<PageResult[]> results(new PageResult[names.size()]);
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> awaited{names.size()};  // the entry the caller sleeps for
  std::atomic<bool> stop{false};
  const auto cancelled = [&] {
    return hooks.cancel && hooks.cancel->load(std::memory_order_relaxed);
  };

  auto work = [&] {
    try {
      if (hooks.onWorkerStart) hooks.onWorkerStart();
    } catch (...) {
      // A worker that could not be set up as asked still searches.
    }
    PageReader reader(image_);
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return;
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= names.size()) return;
      PageResult& result = results[i];
      PageResult::State state = PageResult::State::kMiss;
      if (IsSearchedName(names[i])) {
        try {
          const std::string_view page = reader.Read(names[i]);
          if (FindFolded(page, query) != std::string_view::npos) {
            state = PageResult::State::kHit;
            result.caption = CaptionOf(page, names[i]);
          }
        } catch (const std::exception& e) {
          state = PageResult::State::kFailed;
          result.error = e.what();
          result.failure = std::current_exception();
        }
      }
      result.state.store(state);
      // Seen together with the caller's own store of `awaited` before it
      // looks at the state: either it sees this entry done, or this sees it
      // waiting and wakes it (under the lock, so the wake cannot come before
      // its wait).
      if (awaited.load() == i) {
        std::lock_guard lock(mutex);
        done.notify_one();
      }
    }
  };
  const std::size_t workerCount =
      std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), names.size());
  std::vector<std::thread> workers;
  workers.reserve(workerCount);
  for (std::size_t w = 0; w < workerCount; ++w) workers.emplace_back(work);

  for (std::size_t i = 0; i < names.size(); ++i) {
    PageResult& result = results[i];
    if (result.state.load() == PageResult::State::kPending) {
      // Sleep until the end of the next run is done, waking a few times a
      // second to see a cancel.
      const std::size_t last = std::min(i + kHandOnRun, names.size()) - 1;
      std::unique_lock lock(mutex);
      awaited.store(last);
      while (results[last].state.load() == PageResult::State::kPending && !cancelled())
        done.wait_for(lock, std::chrono::milliseconds(20));
      awaited.store(names.size());
      // An earlier entry of the run may still be in work.
      while (result.state.load() == PageResult::State::kPending && !cancelled()) {
        awaited.store(i);
        if (result.state.load() == PageResult::State::kPending)
          done.wait_for(lock, std::chrono::milliseconds(20));
        awaited.store(names.size());
      }
    }
    if (cancelled()) {
      outcome.cancelled = true;
      break;
    }
    const PageResult::State state = result.state.load();
    if (state == PageResult::State::kFailed) {
      outcome.error = std::move(result.error);
      outcome.failedEntry = names[i];
      outcome.failure = result.failure;
      break;
    }
    if (state == PageResult::State::kHit) {
      outcome.hits.push_back({names[i], std::move(result.caption)});
      if (hooks.onHit) hooks.onHit(outcome.hits.back());
    }
    if (hooks.onProgress) hooks.onProgress(i + 1, names.size());
  }
  stop.store(true, std::memory_order_relaxed);
  for (auto& worker : workers) worker.join();
  return outcome;
}

}  // namespace ebook
