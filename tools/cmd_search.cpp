// ebook-tool search BOOK QUERY: the viewer's all-pages search, one line per
// page found ("NAME<TAB>TITLE<TAB>CONTEXT", container order: the entry name,
// the page's decoded title, and the page's text around the first match),
// then "N Pages found". In a book that asks for ranked results ([search]
// rank=1) they come ranked, and quotes are found alike
// (search/SearchRanking.h); --ranked and --in-order choose for any book.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ToolSupport.h"
#include "search/FullTextSearch.h"
#include "search/SearchRanking.h"
#include "settings/BookSettings.h"

namespace ebook::tool {

namespace {

// Titles and contexts have their blanks collapsed already; a control
// character left in them would still break the one-line-per-page output.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

}  // namespace

int CmdSearch(const Args& args) {
  constexpr char kSynopsis[] = "search BOOK QUERY [--ranked | --in-order]";
  std::vector<std::string> positional;
  std::optional<bool> ranked;  // the book's own setting when not given
  for (const std::string& a : args) {
    if (a == "--ranked" || a == "--in-order")
      ranked = a == "--ranked";
    else
      positional.push_back(a);
  }
  if (positional.size() != 2) return Usage(kSynopsis);
  BookImage image;
  if (!OpenBook(positional[0], image)) return kNoInput;
  if (!ranked) ranked = ReadBookSettings(image).searchRanked;

  const auto print = [](const SearchHit& hit) {
    std::printf("%s\t%s\t%s\n", OneLine(hit.name).c_str(), OneLine(hit.caption).c_str(),
                OneLine(hit.context.text).c_str());
  };
  SearchHooks hooks;
  if (!*ranked) hooks.onHit = print;  // as they are found
  const FullTextSearch search(image);
  const SearchOutcome outcome =
      *ranked ? RunQuoteFolded(image, positional[1], hooks) : search.Run(positional[1], hooks);
  if (!outcome.ran) return kOk;  // a blank search text searches nothing
  if (*ranked)
    for (const std::size_t i : RankSearchHits(image, outcome.hits, positional[1]))
      print(outcome.hits[i]);
  std::printf("%s\n", outcome.Status().c_str());
  std::fflush(stdout);
  if (outcome.failed()) {
    Fail("damaged entry '" + outcome.failedEntry + "' in " + positional[0] + ": " + outcome.error);
    return kDamaged;
  }
  return kOk;
}

}  // namespace ebook::tool
