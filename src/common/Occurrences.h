#pragma once
// Finding a byte string inside another: the one scanner behind marker
// lookups, the writer's collision checks and text replacement.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

inline constexpr std::uint64_t kNotFound = ~std::uint64_t{0};

// Position of the first occurrence of `needle` in `haystack` at or after
// `from`, or kNotFound (also when `from` lies past the end).
std::uint64_t FindOccurrence(std::string_view haystack, std::string_view needle,
                             std::uint64_t from = 0);

// Every occurrence at or after `from`, overlapping ones included ("#1!#1!#"
// holds "#1!#" twice), in increasing order.
std::vector<std::uint64_t> FindAllOccurrences(std::string_view haystack, std::string_view needle,
                                              std::uint64_t from = 0);

// The same, the haystack searched in pieces on every core: for the tens of
// megabytes of a whole book.
std::vector<std::uint64_t> FindAllOccurrencesOnCores(std::string_view haystack,
                                                     std::string_view needle,
                                                     std::uint64_t from = 0);

// `text` with every occurrence of `from` replaced by `to`, left to right,
// never rescanning replaced text. An empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace ebook
