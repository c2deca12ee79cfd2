#pragma once
// The order of search results for books that ask for it ([search] rank=1):
// pages whose title holds every word of the search text first, then pages by
// how often the text occurs in what the reader sees of them, text files
// after pages; results that tie keep container order. Ranked once the
// search has ended, from the hits, which counted their occurrences while the
// search read them (RunQuoteFolded asks for that). Such books also find straight and
// typographic quotes alike: "what's" finds "what’s" (RunQuoteFolded).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/FullTextSearch.h"

namespace ebook {

class BookImage;

// `text` with the typographic apostrophes and single quotes (’ ‘ ′) made
// "'" and the typographic double quotes (“ ”) made '"'.
std::string FoldQuotes(std::string_view text);

// The spellings of `query` (as NormalizeQuery makes it) a page may use for
// its quotes: each kind ("'" and its typographic forms, '"' and its) written
// one way throughout; the query itself first. At most 12.
std::vector<std::string> QuoteSpellings(std::string_view query);

// Searches `image` for every spelling of the typed text's quotes and gives
// each page found once, in container order; onHit hears of each page once
// too, as found. A spelling's error or cancel ends it there.
SearchOutcome RunQuoteFolded(const BookImage& image, std::string_view typed,
                             const SearchHooks& hooks = {});

// How many times `query` (as FullTextSearch::NormalizeQuery makes it)
// occurs, one after another without overlapping, in the visible text of
// `page` (a text file when `markup` is false), quotes folded alike.
std::size_t CountOccurrences(std::string_view page, bool markup, std::string_view query);

// Whether `title` holds every blank-separated word of `query` (as
// NormalizeQuery makes it), in any letter case, quotes folded alike.
bool TitleHoldsWords(std::string_view title, std::string_view query);

// The positions of `hits` in ranked order, for the search text `typed` (as
// the reader typed it). A hit that did not count its occurrences has its
// page read again; a page that can no longer be read counts none.
std::vector<std::size_t> RankSearchHits(const BookImage& image, const std::vector<SearchHit>& hits,
                                        std::string_view typed);

}  // namespace ebook
