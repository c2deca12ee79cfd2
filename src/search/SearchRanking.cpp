#include "search/SearchRanking.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "common/LetterCase.h"
#include "container/BookImage.h"
#include "search/FoldedFind.h"
#include "search/VisibleText.h"

namespace ebook {

namespace {

bool BeyondAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

std::size_t CountOccurrences(std::string_view page, bool markup, std::string_view query) {
  if (query.empty()) return 0;
  VisibleText reader(markup);
  std::string text;
  reader.Feed(page, text);
  reader.Finish(text);
  if (BeyondAscii(query)) text = LowerUtf8(text);
  std::size_t count = 0;
  for (std::size_t at = FindFolded(text, query); at != std::string_view::npos;) {
    ++count;
    const std::size_t next = FindFolded(std::string_view(text).substr(at + query.size()), query);
    at = next == std::string_view::npos ? next : at + query.size() + next;
  }
  return count;
}

bool TitleHoldsWords(std::string_view title, std::string_view query) {
  const std::string folded = LowerUtf8(title);
  bool any = false;
  for (std::size_t at = 0; at < query.size();) {
    const std::size_t end = std::min(query.find(' ', at), query.size());
    if (end > at) {
      if (FindFolded(folded, query.substr(at, end - at)) == std::string_view::npos) return false;
      any = true;
    }
    at = end + 1;
  }
  return any;
}

std::vector<std::size_t> RankSearchHits(const BookImage& image, const std::vector<SearchHit>& hits,
                                        std::string_view typed) {
  const std::string query = FullTextSearch::NormalizeQuery(typed);
  // (text file, title without the words, fewer occurrences, container order)
  std::vector<std::tuple<bool, bool, long long, std::size_t>> keys;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const SearchHit& hit = hits[i];
    const bool textFile = FullTextSearch::IsTextFile(hit.name);
    std::string page;
    try {
      image.GetEntry(hit.name, page);
    } catch (const std::exception&) {
      page.clear();
    }
    const auto count = static_cast<long long>(CountOccurrences(page, !textFile, query));
    keys.emplace_back(textFile, !TitleHoldsWords(hit.caption, query), -count, i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::size_t> order;
  for (const auto& key : keys) order.push_back(std::get<3>(key));
  return order;
}

}  // namespace ebook
