#pragma once
// Where a first keyword index comes from: the manual's own index, the one
// of these that gives the most keywords (the first of them on a tie): a
// Devhelp file's keywords, Sphinx's genindex pages, Javadoc's index-all,
// texinfo's printed indexes (IndexPages.h reads the pages).

#include <string>
#include <vector>

#include "ContentsSources.h"
#include "PageIndex.h"
#include "SourceFolder.h"

namespace ebook::tool {

struct ManualIndex {
  std::vector<SourceKeyword> keywords;  // in the source's order
  std::string source;                   // what was read, for the author
};

// Texinfo's indexes are sought only in the pages `index` saw link to an
// index anchor ("#index-...", texi2html's "#IDX...").
ManualIndex ReadManualIndex(const SourceFolder& folder, const PageIndex& index);

}  // namespace ebook::tool
