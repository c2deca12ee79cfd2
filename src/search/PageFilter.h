#pragma once
// Which entries the all-pages search reads for a search text, by the book's
// search index (SearchIndex.h): the pages the index cannot rule out, and
// every page whose stored data does not end in the Adler-32 the index
// recorded for it (a page changed since). Without an index, or with one that
// does not fit the book (another list of pages, bytes that break its rules),
// every searched entry is read, as the search always did.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchIndex.h"

namespace ebook {

class BookImage;

class PageFilter {
 public:
  // Reads the book's index; one that cannot be read leaves the filter off.
  explicit PageFilter(const BookImage& image);

  bool on() const { return index_ != nullptr; }

  // The searched entries of a walk, and which of them the index rules out.
  struct Plan {
    std::vector<std::size_t> entries;  // positions in the walk, ascending
    // Per entry: when set, the index rules it out as long as its stored data
    // still ends in this Adler-32 (Unchanged); the search tests that on its
    // workers, where the reads of many pages' last bytes run side by side.
    std::vector<std::optional<std::uint32_t>> ruledOutIf;
  };
  // The plan for `query` (as FullTextSearch::NormalizeQuery makes it) over
  // `names` (the entry walk).
  Plan PlanSearch(const std::vector<std::string>& names, std::string_view query) const;
  // Whether the entry's stored data ends in `adler`, as zlib's trailer.
  bool Unchanged(std::string_view name, std::uint32_t adler) const;

  const BookImage& image_;
  std::unique_ptr<SearchIndex> index_;
};

}  // namespace ebook
