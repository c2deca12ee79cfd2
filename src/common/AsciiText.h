#pragma once
// ASCII-only text helpers. Book names and settings are compared and folded
// byte by byte; letters outside A-Z and a-z are never touched.

#include <string>
#include <string_view>

namespace ebook {

// Upper-cases the ASCII letters a to z only.
std::string AsciiUpper(std::string_view text);
// Lower-cases the ASCII letters A to Z only.
std::string AsciiLower(std::string_view text);
// True when `a` and `b` differ at most in the letter case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
// True when `text` holds `part` somewhere, ASCII letters in either case
// (always for an empty `part`).
bool HoldsIgnoringAsciiCase(std::string_view text, std::string_view part);
// Removes characters of code 32 or below from both ends.
std::string_view TrimControl(std::string_view text);
// The value of a hexadecimal digit (either case), or -1.
int HexDigitValue(char c);

}  // namespace ebook
