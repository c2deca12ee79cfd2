#include "search/FullTextSearch.h"

#include "common/AsciiText.h"
#include "container/BookImage.h"
#include "search/FoldedFind.h"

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

SearchOutcome FullTextSearch::Run(std::string_view text, const SearchHooks& hooks) const {
  SearchOutcome outcome;
  const std::string query = NormalizeQuery(text);
  if (query.empty()) return outcome;
  outcome.ran = true;

  const std::vector<std::string> names = image_.EntryNames();
  std::string page;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (hooks.cancel && hooks.cancel->load(std::memory_order_relaxed)) {
      outcome.cancelled = true;
      break;
    }
    const std::string& name = names[i];
    if (IsSearchedName(name)) {
      bool found = false;
      try {
        page.clear();
        image_.GetEntry(name, page);
        found = FindFolded(page, query) != std::string_view::npos;
        if (found) outcome.hits.push_back({name, CaptionOf(page, name)});
      } catch (const std::exception& e) {
        outcome.error = e.what();
        outcome.failedEntry = name;
        outcome.failure = std::current_exception();
        break;
      }
      if (found && hooks.onHit) hooks.onHit(outcome.hits.back());
    }
    if (hooks.onProgress) hooks.onProgress(i + 1, names.size());
  }
  return outcome;
}

}  // namespace ebook
