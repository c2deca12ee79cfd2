#include "common/LetterCase.h"

#include <cstdint>
#include <optional>

#include "common/TextEncoding.h"

namespace ebook {

namespace {

// Upper-case letters and how far their lower-case partners stand from them.
// In an alternating range only every second character, from the first on,
// is an upper-case letter (Ā ā Ă ă ...).
struct CaseRange {
  char32_t firstUpper;
  char32_t lastUpper;
  char32_t toLower;
  bool alternating;
};

constexpr CaseRange kCaseRanges[] = {
    {U'A', U'Z', 0x20, false},
    {0xC0, 0xD6, 0x20, false},                                   // À-Ö (× has no case)
    {0xD8, 0xDE, 0x20, false},                                   // Ø-Þ
    {0x100, 0x12E, 1, true},                                     // Ā-Į
    {0x132, 0x136, 1, true},                                     // Ĳ-Ķ
    {0x139, 0x147, 1, true},                                     // Ĺ-Ň
    {0x14A, 0x176, 1, true},                                     // Ŋ-Ŷ
    {0x178, 0x178, static_cast<char32_t>(0xFF - 0x178), false},  // Ÿ and ÿ
    {0x179, 0x17D, 1, true},                                     // Ź-Ž
    // Latin Extended-B where its pairs are regular.
    {0x1CD, 0x1DB, 1, true},  // Ǎ-Ǜ
    {0x1DE, 0x1EE, 1, true},  // Ǟ-Ǯ
    {0x1F8, 0x21E, 1, true},  // Ǹ-Ȟ
    {0x222, 0x232, 1, true},  // Ȣ-Ȳ
    {0x246, 0x24E, 1, true},  // Ɇ-Ɏ
    // Greek (final ς stays: its capital is Σ's).
    {0x386, 0x386, 0x26, false},  // Ά
    {0x388, 0x38A, 0x25, false},  // Έ-Ί
    {0x38C, 0x38C, 0x40, false},  // Ό
    {0x38E, 0x38F, 0x3F, false},  // Ύ-Ώ
    {0x391, 0x3A1, 0x20, false},  // Α-Ρ
    {0x3A3, 0x3AB, 0x20, false},  // Σ-Ϋ
    {0x3D8, 0x3EE, 1, true},      // Ϙ-Ϯ
    // Cyrillic.
    {0x400, 0x40F, 0x50, false},  // Ѐ-Џ
    {0x410, 0x42F, 0x20, false},  // А-Я
    {0x460, 0x480, 1, true},      // Ѡ-Ҁ
    {0x48A, 0x4BE, 1, true},      // Ҋ-Ҿ
    {0x4C0, 0x4C0, 0xF, false},   // Ӏ
    {0x4C1, 0x4CD, 1, true},      // Ӂ-Ӎ
    {0x4D0, 0x52E, 1, true},      // Ӑ-Ԯ
    {0x531, 0x556, 0x30, false},  // Armenian Ա-Ֆ
    // Latin Extended Additional (Vietnamese and others).
    {0x1E00, 0x1E94, 1, true},  // Ḁ-Ẕ
    {0x1EA0, 0x1EFE, 1, true},  // Ạ-Ỿ
};

bool IsUpperIn(const CaseRange& range, char32_t cp) {
  return cp >= range.firstUpper && cp <= range.lastUpper &&
         (!range.alternating || (cp - range.firstUpper) % 2 == 0);
}

template <typename Map>
std::string MapUtf8(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::optional<char32_t> cp = NextCodePoint(text, i))
      AppendUtf8(out, map(*cp));
    else
      out += text[i++];
  }
  return out;
}

template <typename Map>
std::string Map1252(std::string_view text, Map map) {
  std::string out(text);
  for (char& c : out) {
    const std::optional<unsigned char> byte =
        ByteOf1252(map(CodePointOf1252(static_cast<unsigned char>(c))));
    if (byte) c = static_cast<char>(*byte);
  }
  return out;
}

}  // namespace

char32_t LowerLetter(char32_t cp) {
  if (cp < 0x80) return cp >= U'A' && cp <= U'Z' ? cp + 0x20 : cp;
  for (const CaseRange& range : kCaseRanges)
    if (IsUpperIn(range, cp)) return cp + range.toLower;
  return cp;
}

char32_t UpperLetter(char32_t cp) {
  // Ÿ's partner ÿ lies below it: its distance wraps around, and so does the
  // subtraction. Any other wrapped value is no letter of any range.
  if (cp < 0x80) return cp >= U'a' && cp <= U'z' ? cp - 0x20 : cp;
  for (const CaseRange& range : kCaseRanges)
    if (IsUpperIn(range, cp - range.toLower)) return cp - range.toLower;
  return cp;
}

std::string UpperUtf8(std::string_view text) { return MapUtf8(text, UpperLetter); }
std::string LowerUtf8(std::string_view text) { return MapUtf8(text, LowerLetter); }
std::string Upper1252(std::string_view text) { return Map1252(text, UpperLetter); }
std::string Lower1252(std::string_view text) { return Map1252(text, LowerLetter); }

std::string LowerName(std::string_view name) {
  return IsValidUtf8(name) ? LowerUtf8(name) : Lower1252(name);
}

std::string FoldedNameKey(std::string_view name) {
  return UpperUtf8(IsValidUtf8(name) ? std::string(name) : Windows1252ToUtf8(name));
}

}  // namespace ebook
