#pragma once
// Finding a word in a page as the search compares them: in the page's text
// with the ASCII letters A to Z lower-cased, without making that lower-cased
// copy. Most pages do not contain the word, and for those this scan is the
// whole cost of the search beyond inflating them.

#include <cstddef>
#include <string_view>

namespace ebook {

// Where `word` first occurs in the text ASCII-lower-cased, or npos. A word
// holding a letter A to Z never occurs; an empty word occurs at 0. Linear in
// the text's length whatever both hold.
std::size_t FindFolded(std::string_view text, std::string_view word);

}  // namespace ebook
