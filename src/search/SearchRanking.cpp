/*
 * Finds pages whichever style of quotes they use, and orders the results. RunQuoteFolded searches
 * once per spelling from QuoteSpellings, merges the hits by page name and asks for their
 * occurrence counts. RankSearchHits then makes a sortable key of each hit and returns positions,
 * leaving the hits untouched; it reads pages only for hits without a count. Both normalize the
 * typed text themselves.
 */
#include "search/SearchRanking.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "common/LetterCase.h"
#include "common/OrderedWork.h"
#include "container/BookImage.h"
#include "search/FoldedFind.h"
#include "search/OccurrenceCount.h"
#include "search/PageReader.h"
#include "search/VisibleText.h"

namespace ebook {

namespace {

// The typographic forms of the two quotes, in UTF-8.
const std::vector<std::string_view> kSingleQuotes = {"'", "\xE2\x80\x99", "\xE2\x80\x98",
                                                     "\xE2\x80\xB2"};
// In both lists the plain quote stands first, and FoldQuotes starts at index 1 to pass over it. A
// form added here must be three bytes beginning with 0xE2, or FoldQuotes would miss it or step
// wrongly.
const std::vector<std::string_view> kDoubleQuotes = {"\"", "\xE2\x80\x9C", "\xE2\x80\x9D"};

}  // namespace

std::string FoldQuotes(std::string_view text) {
  // Every typographic form is three bytes beginning with 0xE2; most text
  // holds none, and is copied in runs between them.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t lead = text.find('\xE2', i);
    out.append(text, i, (lead == std::string_view::npos ? text.size() : lead) - i);
    if (lead == std::string_view::npos) break;
    const std::string_view rest = text.substr(lead);
    char folded = 0;
    for (std::size_t q = 1; q < kSingleQuotes.size() && !folded; ++q)
      if (rest.starts_with(kSingleQuotes[q])) folded = '\'';
    for (std::size_t q = 1; q < kDoubleQuotes.size() && !folded; ++q)
      if (rest.starts_with(kDoubleQuotes[q])) folded = '"';
    out += folded ? folded : text[lead];
    // Another character with this lead byte, such as an em dash (E2 80 94), gives only its first
    // byte here; the other two go out with the next run.
    i = lead + (folded ? 3 : 1);
  }
  return out;
}

std::vector<std::string> QuoteSpellings(std::string_view query) {
  const std::string plain = FoldQuotes(query);
  std::vector<std::string> spellings{std::string(query)};
  const bool single = plain.find('\'') != std::string::npos;
  const bool dual = plain.find('"') != std::string::npos;
  // A kind of quote the query lacks still gets one pass, so that the other kind's loop runs. For
  // "it's" that is four passes, the first of which spells the query itself and is dropped below.
  for (std::size_t s = 0; s < (single ? kSingleQuotes.size() : 1); ++s) {
    for (std::size_t d = 0; d < (dual ? kDoubleQuotes.size() : 1); ++d) {
      std::string spelled;
      for (const char c : plain) {
        if (c == '\'' && single)
          spelled += kSingleQuotes[s];
        else if (c == '"' && dual)
          spelled += kDoubleQuotes[d];
        else
          spelled += c;
      }
      if (std::find(spellings.begin(), spellings.end(), spelled) == spellings.end())
        spellings.push_back(std::move(spelled));
    }
  }
  return spellings;
}

SearchOutcome RunQuoteFolded(const BookImage& image, std::string_view typed,
                             const SearchHooks& hooks) {
  const FullTextSearch search(image);
  const std::string query = FullTextSearch::NormalizeQuery(typed);
  SearchOutcome all;
  std::set<std::string> reported, kept;
  SearchHooks once = hooks;
  once.countOccurrences = true;  // for RankSearchHits
  // Reporting and merging need a set each: with one, the report made during the search would mark
  // the page as known and its hit would be left out of the result.
  once.onHit = [&](const SearchHit& hit) {
    if (reported.insert(hit.name).second && hooks.onHit) hooks.onHit(hit);
  };
  for (const std::string& spelling : QuoteSpellings(query)) {
    SearchOutcome outcome = search.Run(spelling, once);
    if (!outcome.ran) return outcome;
    all.ran = true;
    for (SearchHit& hit : outcome.hits)
      if (kept.insert(hit.name).second) all.hits.push_back(std::move(hit));
    // Checked after the merge, so that hits returned with a cancel or an error are kept.
    if (outcome.cancelled || outcome.failed()) {
      all.cancelled = outcome.cancelled;
      all.error = std::move(outcome.error);
      all.failedEntry = std::move(outcome.failedEntry);
      all.failure = outcome.failure;
      break;
    }
  }
  // Later spellings' pages among the earlier ones, as the book orders them.
  if (kept.size() > 1) {
    std::map<std::string_view, std::size_t> position;
    const auto& names = image.EntryNames();
    // Backwards, so that a name standing twice keeps its first position.
    for (std::size_t i = names.size(); i-- > 0;) position[names[i]] = i;
    std::stable_sort(all.hits.begin(), all.hits.end(), [&](const SearchHit& a, const SearchHit& b) {
      return position[a.name] < position[b.name];
    });
  }
  return all;
}

std::size_t CountOccurrences(std::string_view page, bool markup, std::string_view query) {
  VisibleText reader(markup);
  std::string text;
  reader.Feed(page, text);
  // Finish may still add text that Feed held back, such as a "<" ending raw contents, so counting
  // waits for both.
  reader.Finish(text);
  OccurrenceCounter counter(query);
  counter.Add(text);
  return counter.count();
}

bool TitleHoldsWords(std::string_view title, std::string_view query) {
  const std::string folded = FoldQuotes(LowerUtf8(title));
  const std::string words = FoldQuotes(query);
  query = words;
  // Stays false for an empty or all-blank query, which then matches no title rather than every
  // one.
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

namespace {

// (text file, title without the words, fewer occurrences, container order)
using RankKey = std::tuple<bool, bool, long long, std::size_t>;

// Keys sort ascending and false comes before true, hence the negated title test and count: with
// the earlier fields equal, 5 occurrences (-5) go before 2 (-2).
RankKey RankKeyOf(const SearchHit& hit, std::size_t position, std::size_t occurrences,
                  std::string_view query) {
  return RankKey(FullTextSearch::IsTextFile(hit.name), !TitleHoldsWords(hit.caption, query),
                 -static_cast<long long>(occurrences), position);
}

}  // namespace

std::vector<std::size_t> RankSearchHits(const BookImage& image, const std::vector<SearchHit>& hits,
                                        std::string_view typed) {
  const std::string query = FullTextSearch::NormalizeQuery(typed);
  std::vector<RankKey> keys(hits.size());
  // One hit without a count sends all of them the second way, where those with a count still use
  // it.
  const bool counted = std::all_of(
      hits.begin(), hits.end(), [](const SearchHit& hit) { return hit.occurrences.has_value(); });
  if (counted) {
    for (std::size_t i = 0; i < hits.size(); ++i)
      keys[i] = RankKeyOf(hits[i], i, *hits[i].occurrences, query);
  } else {
    // The pages found are read again on every core: a common word finds most of a book.
    RunOrdered<RankKey>(
        hits.size(), OrderedOptions{},
        [&] {
          // Each worker made here has its own reader; the shared_ptr keeps the lambda copyable.
          return [&, reader = std::make_shared<PageReader>(image)](std::size_t i) {
            const SearchHit& hit = hits[i];
            if (hit.occurrences) return RankKeyOf(hit, i, *hit.occurrences, query);
            std::string_view page;
            try {
              page = reader->Read(hit.name);
            } catch (const std::exception&) {
              // An unreadable page still gets a key, so the order holds every hit.
              page = {};
            }
            return RankKeyOf(hit, i,
                             CountOccurrences(page, !FullTextSearch::IsTextFile(hit.name), query),
                             query);
          };
        },
        [&](std::size_t i, RankKey&& key) {
          keys[i] = key;
          return true;
        });
  }
  // Positions differ, so no two keys are equal and the sort need not be stable.
  std::sort(keys.begin(), keys.end());
  std::vector<std::size_t> order;
  for (const auto& key : keys) order.push_back(std::get<3>(key));
  return order;
}

}  // namespace ebook
