#pragma once
// The search index: which pages may hold a search text, so that the
// all-pages search reads only those. `pack` writes it into the internal
// entry kSearchIndexEntry; a book without it is searched page by page as
// before. It only narrows the pages read: every page it keeps is still
// searched as always, so it finds exactly what the full search finds.
//
// Grams: every three consecutive bytes of a page's visible text (see
// VisibleText) with its letters folded as the search folds them
// (LowerLetter), the text followed by two zero bytes, so that a search text
// of one or two bytes begins some gram too. A page holds a search text of
// three bytes or more only if it holds each of its grams; one of one or two
// bytes only if it holds a gram that begins with it.
//
// Entry format (numbers are unsigned LEB128 varints unless said otherwise):
//   "FTS1"
//   pageCount
//   pageCount times: nameSize (not 0), name bytes, the Adler-32 of the page's
//                    content (4 bytes, little-endian; its zlib stream ends in it)
//   gramCount
//   gramCount times: the gram (b0 << 16 | b1 << 8 | b2) less the one before
//                    (the first less 0; ascending, so never 0 after the first),
//                    listSize << 1 | bitmap
//   the lists, one after another, as many bytes as their sizes say, nothing after:
//     bitmap: (pageCount + 7) / 8 bytes, page p at bit p % 8 of byte p / 8,
//             no bit set beyond the last page
//     else:   the first page, then each next page less the one before less 1
// Pages are the searched entries (FullTextSearch::IsSearchedName) in
// container order; a list names the pages that hold its gram.
//
// A reader trusts none of it: bytes that break any rule give no index (and
// the search reads every page), and the search still reads a page whose
// stored data no longer ends in the Adler-32 recorded for it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

class SearchIndex {
 public:
  // The index the bytes hold, or nullopt when they break any rule above.
  static std::optional<SearchIndex> Parse(std::string bytes);

  std::size_t pageCount() const { return pages_.size(); }
  std::string_view pageName(std::size_t page) const {
    return std::string_view(bytes_).substr(pages_[page].nameOffset, pages_[page].nameSize);
  }
  std::uint32_t pageAdler(std::size_t page) const { return pages_[page].adler; }

  // The pages that may hold `query` (as FullTextSearch::NormalizeQuery makes
  // it, not empty): one flag per page. Nullopt when a list it reads breaks
  // the rules: then the index can rule nothing out.
  std::optional<std::vector<bool>> Candidates(std::string_view query) const;

  static constexpr char kMagic[] = "FTS1";

 private:
  // Places are offsets into bytes_, which a move may relocate.
  struct Page {
    std::uint32_t nameOffset;
    std::uint32_t nameSize;
    std::uint32_t adler;
  };
  struct Gram {
    std::uint32_t code;
    std::uint32_t offset;  // where its list begins in bytes_
    std::uint32_t size;
    bool bitmap;
  };
  using Bits = std::vector<std::uint64_t>;

  bool ParseHead();
  // Sets the pages of `gram`'s list in `bits`; false when the list breaks the rules.
  bool AddList(const Gram& gram, Bits& bits) const;
  std::optional<Bits> PagesWithAll(std::string_view query) const;
  std::optional<Bits> PagesWithPrefix(std::string_view prefix) const;

  std::string bytes_;
  std::vector<Page> pages_;
  std::vector<Gram> grams_;  // ascending by code
};

}  // namespace ebook
