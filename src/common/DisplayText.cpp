/*
 * Copies text one UTF-8 character at a time, wrapping overlong lines, until the byte or line limit
 * cuts it off with dots.
 */
#include "common/DisplayText.h"

namespace ebook {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string BoundForDisplay(std::string_view text) {
  std::string out;
  std::size_t lines = 1;
  std::size_t lineChars = 0;
  for (std::size_t at = 0; at < text.size();) {
    // The dots come on top of the byte limit, so the result can exceed it by three bytes.
    if (out.size() >= kDisplayTextMaxBytes || lines > kDisplayTextMaxLines) {
      out += "...";
      break;
    }
    const char c = text[at];
    if (c == '\n') {
      if (at + 1 == text.size()) break;  // a last line break starts no line
      ++lines;
      // `at` stays put, so the check at the top of the loop runs next and adds the dots.
      if (lines > kDisplayTextMaxLines) continue;
      out += c;
      lineChars = 0;
      ++at;
      continue;
    }
    if (lineChars >= kDisplayTextMaxLineChars) {
      ++lines;
      if (lines > kDisplayTextMaxLines) continue;
      out += '\n';
      lineChars = 0;
    }
    // One character at a time, whole.
    std::size_t n = 1;
    while (at + n < text.size() && IsContinuationByte(text[at + n]) && n < 4) ++n;
    if (out.size() + n > kDisplayTextMaxBytes) {
      out += "...";
      break;
    }
    out.append(text.substr(at, n));
    at += n;
    lineChars += 1;
  }
  return out;
}

}  // namespace ebook
