#include "SearchIndexPack.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "common/OrderedWork.h"
#include "container/EntryNames.h"
#include "search/FullTextSearch.h"
#include "search/SearchIndexWriter.h"

namespace ebook::tool {

namespace {

// The index is made once, by whichever of its entries is compressed first:
// the writer compresses them among the pages, so that making it overlaps
// with deflating them.
struct LazyIndex {
  std::vector<PackEntry> pages;  // copies: the entries' vector changes meanwhile
  std::size_t shardCount = 1;
  std::once_flag once;
  SearchIndexBytes bytes;

  const SearchIndexBytes& Bytes() {
    std::call_once(once, [this] { bytes = Make(); });
    return bytes;
  }

  SearchIndexBytes Make() const {
    std::vector<IndexedPage> indexed(pages.size());
    RunOrdered<IndexedPage>(
        pages.size(), OrderedOptions{},
        [this] {
          return [this, indexer = std::make_shared<PageIndexer>()](std::size_t i) {
            const PackEntry& e = pages[i];
            return e.load ? indexer->Index(e.name, e.load()) : indexer->Index(e.name, e.content);
          };
        },
        [&indexed](std::size_t i, IndexedPage&& page) {
          indexed[i] = std::move(page);
          return true;
        });
    return WriteSearchIndex(indexed, shardCount);
  }
};

}  // namespace

void AddSearchIndex(std::vector<PackEntry>& entries) {
  std::erase_if(entries, [](const PackEntry& e) { return IsSearchIndexEntry(e.name); });
  auto index = std::make_shared<LazyIndex>();
  std::uint64_t pageBytes = 0;
  for (const PackEntry& e : entries) {
    if (!FullTextSearch::IsSearchedName(e.name)) continue;
    index->pages.push_back(e);
    pageBytes += e.load ? e.sizeHint : e.content.size();
  }
  // In container order: the writer places entries by name.
  std::sort(index->pages.begin(), index->pages.end(),
            [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
  index->shardCount = ShardCountFor(pageBytes);
  // Large hints: the writer starts the largest entries first, so the index
  // is begun first and the pages deflate around it.
  const std::uint64_t hint = pageBytes + 1;
  entries.emplace_back(kSearchIndexEntry,
                       std::function<std::string()>([index] { return index->Bytes().head; }), hint);
  for (std::size_t i = 0; i < index->shardCount; ++i)
    entries.emplace_back(
        SearchIndexShardEntry(i),
        std::function<std::string()>([index, i] { return index->Bytes().shards[i]; }), hint);
}

}  // namespace ebook::tool
