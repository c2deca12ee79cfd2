#pragma once
// The name an author most likely meant: for messages that name the fix
// ("no key 'hieght'; did you mean 'height'?").

#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// The candidates closest to `wanted` by edit distance, ignoring ASCII letter
// case, none when none is close enough to be a plausible slip (more than a
// third of the longer name differs, and more than two characters). Of those
// equally close, the ones that share the longest beginning with `wanted`
// (ignoring case), then the fewest changes counting case, then the shortest;
// those still alike are all given, in byte order (at most three).
std::vector<std::string> NearestNames(std::string_view wanted,
                                      const std::vector<std::string>& candidates);

// The first of NearestNames, or "".
std::string NearestName(std::string_view wanted, const std::vector<std::string>& candidates);

// NearestNames joined for a message, each between `quote`s: "'a'", "'a' or
// 'b'", "'a', 'b' or 'c'"; "" for none.
std::string NearestNamesText(std::string_view wanted, const std::vector<std::string>& candidates,
                             std::string_view quote = "'");

// Edit distance (insertions, deletions, substitutions, swaps of neighbours)
// between `a` and `b`, ignoring ASCII letter case.
std::size_t NameDistance(std::string_view a, std::string_view b);

}  // namespace ebook
