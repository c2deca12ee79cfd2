#pragma once
// The two encodings 8-bit book names come in: books made on Western Windows
// spell them in windows-1252, newer ones in UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace ebook {

bool IsValidUtf8(std::string_view text);
// Decodes the UTF-8 sequence at `i` and moves `i` past it; nullopt (and `i`
// unmoved) for a malformed, overlong or surrogate one.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

// The character a windows-1252 byte stands for. The five bytes windows-1252
// leaves undefined stand for the control characters of the same number.
char32_t CodePointOf1252(unsigned char byte);
// The byte that spells `cp` in windows-1252, nullopt when there is none.
std::optional<unsigned char> ByteOf1252(char32_t cp);

// windows-1252 bytes as UTF-8; nothing is lost.
std::string Windows1252ToUtf8(std::string_view text);
// The reverse; nullopt when `text` is not UTF-8 or holds a character that
// windows-1252 cannot spell.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

}  // namespace ebook
