#pragma once
// Making the search index (see SearchIndex.h) from a book's pages: each page
// read once into its grams, on whatever thread, then all of them written out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// What the index keeps of one page.
struct IndexedPage {
  std::string name;
  std::uint32_t adler = 0;           // of its content
  std::vector<std::uint32_t> grams;  // distinct, ascending
};

// Reads pages into their grams. It keeps two MiB of scratch from page to
// page: make one per thread.
class PageIndexer {
 public:
  PageIndexer();
  // The page `name` (a searched entry) with content `content`.
  IndexedPage Index(std::string name, std::string_view content);

 private:
  void Add(std::string_view folded);

  std::vector<std::uint64_t> seen_;  // a bit per gram
  std::vector<std::uint32_t> found_;
  unsigned char last_[2] = {};
  std::size_t held_ = 0;  // bytes of last_ in use
};

// The entries' bytes for `pages`, in container order.
struct SearchIndexBytes {
  std::string head;
  std::vector<std::string> shards;
};
SearchIndexBytes WriteSearchIndex(const std::vector<IndexedPage>& pages);

// Shards are about this large, so that a search inflates little of a big
// book's index and a small book's is one entry.
inline constexpr std::size_t kShardBytes = std::size_t{48} << 10;

}  // namespace ebook
