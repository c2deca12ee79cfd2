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
  std::vector<std::uint32_t> grams;  // distinct, in the order first met
};

// Reads pages into their grams. It keeps two MiB of scratch from page to
// page: make one per thread.
class PageIndexer {
 public:
  PageIndexer();
  // The page `name` (a searched entry) with content `content`.
  IndexedPage Index(std::string name, std::string_view content);

 private:
  void Add(std::string_view text);
  void Take(unsigned char folded);

  std::vector<std::uint64_t> seen_;  // a bit per gram
  std::vector<std::uint32_t> found_;
  unsigned char last_[2] = {};
  std::size_t held_ = 0;  // bytes of last_ in use
};

// The entries' bytes for `pages`, in container order, in `shardCount`
// shards (1 to SearchIndex::kMaxShards).
struct SearchIndexBytes {
  std::string head;
  std::vector<std::string> shards;
};
SearchIndexBytes WriteSearchIndex(const std::vector<IndexedPage>& pages,
                                  std::size_t shardCount = 1);

// How many shards an index of pages of `pageBytes` in all gets: about one
// per 2 MB of pages, which makes shards of about 40 KiB, so that a search
// inflates little of a big book's index and a small book's is one entry.
std::size_t ShardCountFor(std::uint64_t pageBytes);

}  // namespace ebook
