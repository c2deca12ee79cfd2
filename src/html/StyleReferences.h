#pragma once
// The addresses a piece of CSS names: url(...) values and @import strings.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

struct StyleReference {
  std::size_t offset;   // where the address starts in the text
  std::string address;  // as written, without quotes
};

// Every url(...) and @import "..." of `css`, in order. Each byte is looked at
// a bounded number of times, so unclosed quotes and "url(" without ")" still
// cost linear time.
std::vector<StyleReference> FindStyleReferences(std::string_view css);

}  // namespace ebook
