#pragma once
// The search index a packed book carries (search/SearchIndex.h), made from the
// very contents its pages are packed with.

#include <vector>

#include "container/ContainerWriter.h"

namespace ebook::tool {

// Adds the search index of `entries`' searched pages to them, in place of
// any entries of their names (an unpacked book's copy would no longer fit).
void AddSearchIndex(std::vector<PackEntry>& entries);

}  // namespace ebook::tool
