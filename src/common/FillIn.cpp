/*
 * Replaces a two-character directive in one left-to-right scan that never looks again at what it
 * inserted.
 */
#include "common/FillIn.h"

namespace ebook {

std::string FillIn(std::string_view text, char directive, std::string_view value) {
  std::string out;
  out.reserve(text.size() + value.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == directive) {
      out += value;
      // Steps onto the directive letter, which the loop's own increment then passes.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace ebook
