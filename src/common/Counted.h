#pragma once
// A count with its noun for the messages of ours: "1 page", "2 pages".

#include <cstddef>
#include <string>
#include <string_view>

namespace ebook {

// `n` in decimal, a space and `one` when `n` is 1, else `many`.
std::string Counted(std::size_t n, std::string_view one, std::string_view many);

// " (1 other page does too)", " (2 other pages do too)": how many more share
// a finding; "" for none.
std::string OthersDoToo(std::size_t n, std::string_view one, std::string_view many);

}  // namespace ebook
