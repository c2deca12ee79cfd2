#pragma once
// Where the pages go that a manual's own tree leaves out (see ContentsDraft.h).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "PageIndex.h"
#include "SourceFolder.h"

namespace ebook::tool {

// Pages of `walk` not in `used` (the chosen tree's) go below their Up page
// (rel="up") when it is placed, or, in a manual's own tree (`ownTree`),
// below the placed page linking to them whose name shares most words with
// theirs ("METHOD.BUTTON.CLICK.HTML" below "CLASS.BUTTON.HTML"), at most 16
// levels down; `below` receives them by that page, `used` each one placed.
void PlaceMissedPages(const SourceFolder& folder, const PageIndex& index, const std::string& home,
                      bool ownTree, const std::vector<std::string>& walk,
                      std::set<std::string>& used,
                      std::map<std::string, std::vector<std::string>>& below);

}  // namespace ebook::tool
