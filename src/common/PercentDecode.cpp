/*
 * Turns percent escapes back into bytes in a single pass.
 */
#include "common/PercentDecode.h"

#include "common/AsciiText.h"

namespace ebook {

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexDigitValue(text[i + 1]);
      const int lo = HexDigitValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        // Skips the digits; decoded bytes are not looked at again, so "%2541" gives "%41", not
        // "A".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace ebook
