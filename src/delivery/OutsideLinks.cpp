/*
 * Sorts addresses by scheme: one function cuts out and lower-cases the text before the first
 * colon, the other compares that result with the book scheme and a fixed list.
 */
#include "delivery/OutsideLinks.h"

#include <algorithm>
#include <array>

#include "common/AsciiText.h"
#include "delivery/BookAddress.h"

namespace ebook {

namespace {

constexpr std::array<std::string_view, 7> kEngineSchemes{"http", "https", "file",      "about",
                                                         "data", "blob",  "javascript"};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string SchemeOf(std::string_view address) {
  const std::size_t colon = address.find(':');
  // A colon at index 0 or 1 gives no scheme, so "C:\a.htm" yields an empty string here and
  // IsOutsideLink answers false for it.
  if (colon == std::string_view::npos || colon < 2 || !IsLetter(address[0])) return {};
  const std::string_view scheme = address.substr(0, colon);
  const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
  return valid ? AsciiLower(scheme) : std::string();
}

bool IsOutsideLink(std::string_view address) {
  const std::string scheme = SchemeOf(address);
  if (scheme.empty() || scheme == kBookScheme) return false;
  return std::find(kEngineSchemes.begin(), kEngineSchemes.end(), scheme) == kEngineSchemes.end();
}

}  // namespace ebook
