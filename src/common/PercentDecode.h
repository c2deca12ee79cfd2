#pragma once

#include <string>
#include <string_view>

namespace ebook {

// Decodes every "%XX" escape (two hexadecimal digits, either case); a "%"
// not followed by two such digits stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace ebook
