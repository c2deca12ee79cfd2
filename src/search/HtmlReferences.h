#pragma once
// Character references of HTML text, as a browser reads them: numeric ones
// ("&#233;", "&#xE9;") and a table of named ones. The table holds the HTML 4
// names, which is what the editors these books were made with wrote; the
// rarer names HTML5 added stay as written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ebook {

// The character a name (without "&" and ";") stands for; names are
// case-sensitive.
std::optional<char32_t> NamedCharacter(std::string_view name);

// A name that browsers also read without its ";" ("&copy2024" is
// "©2024"): the longest such name at the start of `name`.
struct LegacyReference {
  std::size_t length;
  char32_t cp;
};
std::optional<LegacyReference> LegacyPrefix(std::string_view name);

// The character a numeric reference stands for: U+FFFD for 0, surrogates
// and numbers beyond Unicode; 128 to 159 as the windows-1252 bytes.
char32_t NumericCharacter(std::uint32_t value);

}  // namespace ebook
