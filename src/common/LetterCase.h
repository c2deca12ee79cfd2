#pragma once
// Letter case of page names beyond ASCII, from a small fixed table and never
// from the locale, so every machine folds a name the same way. The table
// holds the one-to-one case pairs of the Latin-1 Supplement and Latin
// Extended-A (every letter windows-1252 can spell: À-Þ, Š, Œ, Ž, Ÿ and their
// lower-case partners), the regular pairs of Latin Extended-B and Latin
// Extended Additional, and Greek, Cyrillic and Armenian, as the file systems
// of the platform the books were made on fold them. Letters whose other case
// is not one letter of the table (ß, µ, ı, İ, ĸ, ŉ, ſ, ς) and all other
// characters stay as they are. Every pair takes the same number of bytes in
// UTF-8, so a fold never changes a name's length and never turns a
// non-ASCII letter into an ASCII one.

#include <string>
#include <string_view>

namespace ebook {

char32_t UpperLetter(char32_t cp);
char32_t LowerLetter(char32_t cp);

// The letters of UTF-8 text in the other case; bytes that are not valid
// UTF-8 stay as they stand.
std::string UpperUtf8(std::string_view text);
std::string LowerUtf8(std::string_view text);
// The same for windows-1252 text (the case partner of every letter there is
// in windows-1252 too).
std::string Upper1252(std::string_view text);
std::string Lower1252(std::string_view text);

// A name's letters lower-cased in its own encoding: UTF-8 when it is valid
// UTF-8, windows-1252 otherwise.
std::string LowerName(std::string_view name);

// What two page names are compared by: the name's UTF-8 spelling (read as
// windows-1252 when it is not UTF-8) with its letters upper-cased. Names
// equal under this key differ only in encoding and letter case.
std::string FoldedNameKey(std::string_view name);

}  // namespace ebook
