#include "SearchIndexPack.h"

#include <algorithm>
#include <memory>

#include "common/OrderedWork.h"
#include "container/EntryNames.h"
#include "search/FullTextSearch.h"
#include "search/SearchIndexWriter.h"

namespace ebook::tool {

void AddSearchIndex(std::vector<PackEntry>& entries) {
  std::erase_if(entries, [](const PackEntry& e) { return IsSearchIndexEntry(e.name); });
  // The pages in container order: the writer places entries by name.
  std::vector<const PackEntry*> pages;
  for (const PackEntry& e : entries)
    if (FullTextSearch::IsSearchedName(e.name)) pages.push_back(&e);
  std::sort(pages.begin(), pages.end(),
            [](const PackEntry* a, const PackEntry* b) { return a->name < b->name; });
  std::vector<IndexedPage> indexed(pages.size());
  RunOrdered<IndexedPage>(
      pages.size(), OrderedOptions{},
      [&pages] {
        return [&pages, indexer = std::make_shared<PageIndexer>()](std::size_t i) {
          const PackEntry& e = *pages[i];
          return e.load ? indexer->Index(e.name, e.load()) : indexer->Index(e.name, e.content);
        };
      },
      [&indexed](std::size_t i, IndexedPage&& page) {
        indexed[i] = std::move(page);
        return true;
      });
  SearchIndexBytes index = WriteSearchIndex(indexed);
  entries.emplace_back(kSearchIndexEntry, std::move(index.head));
  for (std::size_t i = 0; i < index.shards.size(); ++i)
    entries.emplace_back(SearchIndexShardEntry(i), std::move(index.shards[i]));
}

}  // namespace ebook::tool
