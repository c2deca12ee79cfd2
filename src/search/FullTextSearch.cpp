#include "search/FullTextSearch.h"

#include <memory>

#include "common/AsciiText.h"
#include "common/OrderedWork.h"
#include "container/BookImage.h"
#include "search/FoldedFind.h"
#include "search/PageReader.h"
#include "search/PageScan.h"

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

// One entry's result, made by the worker that searched it.
struct PageResult {
  enum class State { kMiss, kHit, kFailed };
  State state = State::kMiss;
  std::string caption;
  std::string error;
  std::exception_ptr failure;
};

}  // namespace

// Entries are searched on the ordered pool and received in container order,
// so a damaged entry ends the search exactly where the one-by-one walk would.
SearchOutcome FullTextSearch::Run(std::string_view text, const SearchHooks& hooks) const {
  SearchOutcome outcome;
  const std::string query = NormalizeQuery(text);
  if (query.empty()) return outcome;
  outcome.ran = true;

  const std::vector<std::string> names = image_.EntryNames();
  auto makeSearcher = [&] {
    try {
      if (hooks.onWorkerStart) hooks.onWorkerStart();
    } catch (...) {
      // A worker that could not be set up as asked still searches.
    }
    return [&, reader = std::make_shared<PageReader>(image_)](std::size_t i) {
      PageResult result;
      if (!IsSearchedName(names[i])) return result;
      try {
        PageScan scan(query);
        reader->ReadInPieces(
            names[i], pieceSize_, scan.overlap(),
            [&scan](std::string_view view, std::uint64_t offset) { scan.Take(view, offset); });
        if (scan.found()) {
          result.state = PageResult::State::kHit;
          result.caption = scan.Caption(names[i]);
        }
      } catch (const std::exception& e) {
        result.state = PageResult::State::kFailed;
        result.error = e.what();
        result.failure = std::current_exception();
      }
      return result;
    };
  };
  auto receive = [&](std::size_t i, PageResult&& result) {
    if (result.state == PageResult::State::kFailed) {
      outcome.error = std::move(result.error);
      outcome.failedEntry = names[i];
      outcome.failure = result.failure;
      return false;
    }
    if (result.state == PageResult::State::kHit) {
      outcome.hits.push_back({names[i], std::move(result.caption)});
      if (hooks.onHit) hooks.onHit(outcome.hits.back());
    }
    if (hooks.onProgress) hooks.onProgress(i + 1, names.size());
    return true;
  };
  OrderedOptions options;
  options.cancel = hooks.cancel;
  if (RunOrdered<PageResult>(names.size(), options, makeSearcher, receive) ==
      OrderedEnd::kCancelled)
    outcome.cancelled = true;
  return outcome;
}

}  // namespace ebook
