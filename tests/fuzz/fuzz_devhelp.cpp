// A Devhelp index as `contents` reads it, on arbitrary text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "ContentsSources.h"

namespace {

std::size_t Depth(const std::vector<ebook::tool::SourceNode>& nodes) {
  std::size_t deepest = 0;
  for (const auto& node : nodes) {
    const std::size_t below = 1 + Depth(node.children);
    if (below > deepest) deepest = below;
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  // Deeper branches are flattened: the tree the drafts recurse over stays shallow.
  if (Depth(ebook::tool::ParseDevhelpIndex(xml, "book")) > 64) std::abort();
  return 0;
}
