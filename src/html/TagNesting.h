#pragma once
// How deep a page's tags nest, found by a scan of the tags alone: gumbo's
// tree builder costs the square of the nesting, so its readers look first.

#include <cstddef>
#include <string_view>

namespace ebook {

// An upper bound of how deep the page's elements nest, less the elements
// that close by themselves (void elements, <p>, <li>, table cells...), which
// old pages leave open by the thousand.
std::size_t TagNestingBound(std::string_view page);

}  // namespace ebook
