#pragma once
// Reads a book's settings text, an INI text written by the authoring side.
//
// Grammar, applied in this order:
//   - The text ends at its first NUL byte. Bytes of code 32 or below are
//     removed from both ends.
//   - Lines end at CR LF and also at a lone LF (the LF and a CR right before
//     it are dropped). A lone CR does not end a line; it stays in the line and
//     is removed by the trimming below when it stands at either end.
//   - Each line keeps at most its first 4096 bytes; the rest is dropped before
//     any rule below looks at it.
//   - Each line is trimmed (bytes of code 32 or below off both ends). Empty
//     lines and lines starting with ';' are skipped.
//   - "[name]" (first byte '[', last byte ']') opens a section; the name is the
//     text between the brackets, trimmed. Every such line opens a new section,
//     also when the name was seen before. Lines before the first section are
//     ignored.
//   - Any other line belongs to the section opened last: the key is the trimmed
//     text before the first '=', the value the trimmed text after it (later
//     '=' stay in the value). A line without '=' matches no key.
//   - Section and key names compare without regard to ASCII letter case. Of
//     several sections with one name only the last is searched; of several
//     occurrences of a key in that section the last counts.
//
// Integer syntax (ParseInteger): decimal with an optional '+' or '-', or
// hexadecimal after "$", "0x" or "0X" using up to all 32 bits ($FFFFFFFF is
// -1). No sign before a hexadecimal prefix, no blanks, nothing after the
// digits; a decimal value outside the 32-bit range is not an integer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

inline constexpr std::size_t kMaxSettingsLine = 4096;

// The value of an integer text, or nullopt when the text is not one.
std::optional<std::int32_t> ParseInteger(std::string_view text);

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string_view text);

  // The value of `key` in the last section named `section`, or nullopt when
  // that section or key is missing. A key with an empty value gives "".
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

  // Text: the value, `fallback` when missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // Integer: the value, `fallback` when missing, empty or not an integer.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;
  // Boolean: an integer with default 0 or 1; non-zero is true. Words such as
  // "true" are not integers and give `fallback`.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

 private:
  struct Line {
    bool hasKey = false;  // false for a line without '='
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };
  std::vector<Section> sections_;
};

}  // namespace ebook
