#pragma once
// Text bound for a message box: a page's "SHOW#" or an error naming a long
// path must give a box that fits the screen and opens at once, whatever its
// length (the toolkit lays out every character before the box appears).

#include <cstddef>
#include <string>
#include <string_view>

namespace ebook {

constexpr std::size_t kDisplayTextMaxBytes = 2000;
constexpr std::size_t kDisplayTextMaxLines = 30;
constexpr std::size_t kDisplayTextMaxLineChars = 120;

// `text` with lines longer than kDisplayTextMaxLineChars characters broken, then cut after
// kDisplayTextMaxLines lines or kDisplayTextMaxBytes bytes, whichever comes
// first, with "..." marking the cut. Never cuts inside a UTF-8 sequence;
// 8-bit text of other encodings stays as it is where it is not cut.
std::string BoundForDisplay(std::string_view text);

}  // namespace ebook
