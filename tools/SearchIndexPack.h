#pragma once
// The search index a packed book carries (search/SearchIndex.h), made from the
// very contents its pages are packed with.

#include <future>
#include <memory>
#include <vector>

#include "SourceFolder.h"
#include "container/ContainerWriter.h"

namespace ebook::tool {

struct LazyIndex;

// The index of a folder's pages, made on every core from their files while
// the pages are checked (as EarlyPages deflates them); not begun when a page
// is packed with its links rewritten, whose content the files do not hold.
class EarlySearchIndex {
 public:
  void Start(const SourceFolder& folder);
  ~EarlySearchIndex();  // waits for the indexing

 private:
  friend void AddSearchIndex(std::vector<PackEntry>& entries, EarlySearchIndex* early);
  std::shared_ptr<LazyIndex> index_;
  std::future<void> made_;
};

// Adds the search index of `entries`' searched pages to them, in place of
// any entries of their names (an unpacked book's copy would no longer fit):
// `early`'s when it indexed the very pages of `entries`, else one made when
// the writer first compresses an entry of it.
void AddSearchIndex(std::vector<PackEntry>& entries, EarlySearchIndex* early = nullptr);

}  // namespace ebook::tool
