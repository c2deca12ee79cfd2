#pragma once
// The order of search results for books that ask for it ([search] rank=1):
// pages whose title holds every word of the search text first, then pages by
// how often the text occurs in what the reader sees of them, text files
// after pages; results that tie keep container order. Ranked once the
// search has ended, from the hits and a second reading of the pages found,
// so the scan itself stays as it is.

#include <cstddef>
#include <string_view>
#include <vector>

#include "search/FullTextSearch.h"

namespace ebook {

class BookImage;

// How many times `query` (as FullTextSearch::NormalizeQuery makes it)
// occurs, one after another without overlapping, in the visible text of
// `page` (a text file when `markup` is false).
std::size_t CountOccurrences(std::string_view page, bool markup, std::string_view query);

// Whether `title` holds every blank-separated word of `query` (as
// NormalizeQuery makes it), in any letter case.
bool TitleHoldsWords(std::string_view title, std::string_view query);

// The positions of `hits` in ranked order, for the search text `typed` (as
// the reader typed it). A page that can no longer be read counts no
// occurrences.
std::vector<std::size_t> RankSearchHits(const BookImage& image, const std::vector<SearchHit>& hits,
                                        std::string_view typed);

}  // namespace ebook
