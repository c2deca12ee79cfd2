#include "SearchIndexPack.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "PackPages.h"
#include "common/OrderedWork.h"
#include "container/EntryNames.h"
#include "search/FullTextSearch.h"
#include "search/SearchIndexWriter.h"

namespace ebook::tool {

// The index is made once: ahead, while the pages are checked, or by
// whichever of its entries the writer compresses first.
struct LazyIndex {
  std::vector<PackEntry> pages;  // copies: the entries' vector changes meanwhile
  std::size_t shardCount = 1;
  std::atomic<bool> stop{false};  // the book is not made after all
  std::once_flag once;
  SearchIndexBytes bytes;

  const SearchIndexBytes& Bytes() {
    std::call_once(once, [this] { bytes = Make(); });
    return bytes;
  }

  SearchIndexBytes Make() const {
    std::vector<IndexedPage> indexed(pages.size());
    OrderedOptions options;
    options.cancel = &stop;
    const OrderedEnd end = RunOrdered<IndexedPage>(
        pages.size(), options,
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
    if (end != OrderedEnd::kAll) throw PackError("the search index was not made");
    return WriteSearchIndex(indexed, shardCount);
  }
};

namespace {

// The searched pages of `entries`, in container order (the writer places
// entries by name), and the shard count for them.
std::shared_ptr<LazyIndex> IndexOf(const std::vector<PackEntry>& entries) {
  auto index = std::make_shared<LazyIndex>();
  std::uint64_t pageBytes = 0;
  for (const PackEntry& e : entries) {
    if (!FullTextSearch::IsSearchedName(e.name)) continue;
    index->pages.push_back(e);
    pageBytes += e.load ? e.sizeHint : e.content.size();
  }
  std::sort(index->pages.begin(), index->pages.end(),
            [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
  index->shardCount = ShardCountFor(pageBytes);
  return index;
}

bool SamePages(const LazyIndex& a, const LazyIndex& b) {
  return std::equal(a.pages.begin(), a.pages.end(), b.pages.begin(), b.pages.end(),
                    [](const PackEntry& x, const PackEntry& y) { return x.name == y.name; });
}

}  // namespace

void EarlySearchIndex::Start(const SourceFolder& folder) {
  if (!folder.renamedTwins.empty()) return;
  std::vector<PackEntry> pages;
  for (const SourceFile& page : folder.pages) pages.push_back(EntryFromFile(page.entry, page.path));
  index_ = IndexOf(pages);
  // A failure here is met again, and reported, when the writer asks.
  made_ = std::async(std::launch::async, [index = index_] {
    try {
      index->Bytes();
    } catch (const std::exception&) {
    }
  });
}

EarlySearchIndex::~EarlySearchIndex() {
  if (index_) index_->stop = true;  // only a book not made still wants it
}

void AddSearchIndex(std::vector<PackEntry>& entries, EarlySearchIndex* early) {
  std::erase_if(entries, [](const PackEntry& e) { return IsSearchIndexEntry(e.name); });
  std::shared_ptr<LazyIndex> index = IndexOf(entries);
  std::uint64_t pageBytes = 0;
  for (const PackEntry& e : index->pages) pageBytes += e.load ? e.sizeHint : e.content.size();
  if (early && early->index_ && SamePages(*early->index_, *index)) index = early->index_;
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
