#pragma once
// Texts a book writes with a place for a value ("%d Pages found"): the value
// goes in by plain replacement, never through a printf-style formatter, so a
// stray, doubled or missing directive can only show as written.

#include <string>
#include <string_view>

namespace ebook {

// `text` with every "%" followed by `directive` replaced by `value`, in one
// pass (a value holding "%d" stays as it is). Every other character,
// including any other '%', is kept; a text without the directive is kept
// whole, without the value.
std::string FillIn(std::string_view text, char directive, std::string_view value);

}  // namespace ebook
