#pragma once
// Links the browser engine cannot follow itself ("mailto:", "news:", "tel:",
// an application's own scheme): the desktop opens them, whether the page
// asked for the same window or a new one, and the page stays.

#include <string>
#include <string_view>

namespace ebook {

// The scheme of `address` in lower case ("" when it has none: a scheme is a
// letter, then letters, digits, "+", "-" or ".", then ":"; one letter and a
// colon is a drive path, not a scheme).
std::string SchemeOf(std::string_view address);

// True when `address` has a scheme the engine does not show pages of: any
// other than http, https, file, about, data, blob, javascript and the book
// scheme.
bool IsOutsideLink(std::string_view address);

}  // namespace ebook
