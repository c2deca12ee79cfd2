/*
 * Folds and compares text one byte at a time, without consulting the locale, so the bytes of UTF-8
 * sequences pass through the folding unchanged. Both comparisons fold each side through the same
 * helper as they go and build no folded copies.
 */
#include "common/AsciiText.h"

#include <algorithm>

namespace ebook {

namespace {

char FoldToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldToLower(c);
  return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldToLower(x) == FoldToLower(y);
         });
}

bool HoldsIgnoringAsciiCase(std::string_view text, std::string_view part) {
  const auto same = [](char x, char y) { return FoldToLower(x) == FoldToLower(y); };
  // An empty part is found at text.begin(), which equals text.end() when text is empty too, so
  // that case needs its own test.
  return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end() ||
         part.empty();
}

std::string_view TrimControl(std::string_view text) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
  // trimmed as control characters.
  auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && isControl(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace ebook
