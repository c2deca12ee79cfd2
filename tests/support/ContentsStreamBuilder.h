#pragma once
// Builds contents streams byte by byte for tests, and shows a loaded tree's
// shape in one line.

#include <cstdint>
#include <string>
#include <string_view>

#include "navigation/ContentsTree.h"

namespace ebook::test {

inline std::string I32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8 & 0xFF),
          static_cast<char>(u >> 16 & 0xFF), static_cast<char>(u >> 24 & 0xFF)};
}

inline std::string PageRecord(std::string_view page) {
  const auto r = MakeContentsRecord(page);
  return std::string(r.begin(), r.end());
}

// One record up to its child count; the children's records follow it.
inline std::string Rec(std::string_view caption, std::int32_t level, std::string_view data,
                       std::int32_t children, std::int32_t image = 0, std::int32_t state = 0,
                       std::int32_t selected = 0) {
  return I32(static_cast<std::int32_t>(caption.size())) + std::string(caption) + I32(level) +
         I32(image) + I32(state) + I32(selected) + I32(static_cast<std::int32_t>(data.size())) +
         std::string(data) + I32(children);
}

// Pre-order "caption@level" list: shows structure and order at once.
inline std::string Shape(const ContentsTree& tree) {
  std::string out;
  for (std::size_t i = 0; i < tree.Count(); ++i) {
    const ContentsNode& n = *tree.NodeAt(i);
    if (!out.empty()) out += ' ';
    out += std::string(n.caption()) + "@" + std::to_string(n.level());
  }
  return out;
}

}  // namespace ebook::test
