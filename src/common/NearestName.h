#pragma once
// The name an author most likely meant: for messages that name the fix
// ("no key 'hieght'; did you mean 'height'?").

#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// The candidate closest to `wanted` by edit distance, ignoring ASCII letter
// case, or "" when none is close enough to be a plausible slip (more than a
// third of the longer name differs, and more than two characters).
std::string NearestName(std::string_view wanted, const std::vector<std::string>& candidates);

// Edit distance (insertions, deletions, substitutions, swaps of neighbours)
// between `a` and `b`, ignoring ASCII letter case.
std::size_t NameDistance(std::string_view a, std::string_view b);

}  // namespace ebook
