#pragma once
// The orders a manual's pages give by themselves (see ContentsDraft.h).

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "PageIndex.h"
#include "SourceFolder.h"

namespace ebook::tool {

inline constexpr std::size_t kNoParent = std::numeric_limits<std::size_t>::max();

struct ChainPage {
  std::string entry, relative;
  std::size_t parent = kNoParent;  // place in the chain of the page it nests under
  std::size_t depth = 0;
};

// The pages along rel="next" from `home`, then from the other pages that
// start a chain (`walk`: the pages in the order links reach them), each
// once. A page nests under its rel="up" page, else under its folder's index
// page (an index page under the one of the folder above), when the chain
// has passed it. Empty when no page names a next page.
std::vector<ChainPage> NextChain(const SourceFolder& folder, const PageIndex& index,
                                 const std::string& home, const std::vector<std::string>& walk);

// The HTML pages in the order links reach them from `home`, breadth first.
std::vector<std::string> LinkWalk(const SourceFolder& folder, const PageIndex& index,
                                  const std::string& home);

}  // namespace ebook::tool
