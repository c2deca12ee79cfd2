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

  // The positions in `names` (the entry walk) of the searched entries to
  // read for `query` (as FullTextSearch::NormalizeQuery makes it), ascending.
  std::vector<std::size_t> EntriesToRead(const std::vector<std::string>& names,
                                         std::string_view query) const;

 private:
  // Whether the entry's stored data ends in `adler`, as zlib's trailer.
  bool Unchanged(std::string_view name, std::uint32_t adler) const;

  const BookImage& image_;
  std::unique_ptr<SearchIndex> index_;
};

}  // namespace ebook
