#include <gtest/gtest.h>

#include "common/LetterCase.h"
#include "common/TextEncoding.h"

namespace ebook {
namespace {

// Every letter windows-1252 can spell, with its partner there.
TEST(LetterCase, EveryWindows1252LetterHasItsPartner) {
  std::string upper, lower;
  for (int b = 0xC0; b <= 0xDE; ++b) {
    if (b == 0xD7) continue;  // the multiplication sign
    upper += static_cast<char>(b);
    lower += static_cast<char>(b + 0x20);
  }
  upper +=
      "\x8A\x8C\x8E\x9F"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // Š Œ Ž Ÿ
  lower +=
      "\x9A\x9C\x9E\xFF"
      "abcdefghijklmnopqrstuvwxyz";  // š œ ž ÿ
  EXPECT_EQ(Upper1252(lower), upper);
  EXPECT_EQ(Lower1252(upper), lower);
  EXPECT_EQ(UpperUtf8(Windows1252ToUtf8(lower)), Windows1252ToUtf8(upper));
  EXPECT_EQ(LowerUtf8(Windows1252ToUtf8(upper)), Windows1252ToUtf8(lower));
  // Everything else in windows-1252 keeps its byte both ways: signs,
  // undefined bytes, and ß, µ, ª, º (no one-letter partner there).
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const bool letter =
        upper.find(one) != std::string::npos || lower.find(one) != std::string::npos;
    if (letter) continue;
    EXPECT_EQ(Upper1252(one), one) << b;
    EXPECT_EQ(Lower1252(one), one) << b;
  }
}

TEST(LetterCase, PairsBeyondWindows1252AndTheLettersLeftAlone) {
  const struct {
    char32_t upper, lower;
  } pairs[] = {
      // Latin Extended-A
      {0x100, 0x101},
      {0x12E, 0x12F},
      {0x132, 0x133},
      {0x136, 0x137},
      {0x139, 0x13A},
      {0x147, 0x148},
      {0x14A, 0x14B},
      {0x152, 0x153},
      {0x160, 0x161},
      {0x176, 0x177},
      {0x178, 0xFF},
      {0x179, 0x17A},
      {0x17D, 0x17E},
      {0x10C, 0x10D},
      {0x141, 0x142},
      // Latin Extended-B and Additional: Ǎ ǎ, Ǻ ǻ, Ș ș, Ḁ ḁ, Ạ ạ, Ỹ ỹ
      {0x1CD, 0x1CE},
      {0x1FA, 0x1FB},
      {0x218, 0x219},
      {0x1E00, 0x1E01},
      {0x1EA0, 0x1EA1},
      {0x1EF8, 0x1EF9},
      // Greek: Α α, Ρ ρ, Σ σ, Ϋ ϋ, Ά ά, Έ έ, Ί ί, Ό ό, Ύ ύ, Ώ ώ
      {0x391, 0x3B1},
      {0x3A1, 0x3C1},
      {0x3A3, 0x3C3},
      {0x3AB, 0x3CB},
      {0x386, 0x3AC},
      {0x388, 0x3AD},
      {0x38A, 0x3AF},
      {0x38C, 0x3CC},
      {0x38E, 0x3CD},
      {0x38F, 0x3CE},
      // Cyrillic: А а, Я я, Ё ё, Џ џ, Ѣ ѣ, Ґ ґ, Ӏ ӏ, Ӂ ӂ, Ӑ ӑ, Ԯ ԯ
      // Armenian: Ա ա, Ֆ ֆ
      {0x410, 0x430},
      {0x42F, 0x44F},
      {0x401, 0x451},
      {0x40F, 0x45F},
      {0x462, 0x463},
      {0x490, 0x491},
      {0x4C0, 0x4CF},
      {0x4C1, 0x4C2},
      {0x4D0, 0x4D1},
      {0x52E, 0x52F},
      {0x531, 0x561},
      {0x556, 0x586},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(UpperLetter(p.lower), p.upper) << std::hex << static_cast<unsigned>(p.lower);
    EXPECT_EQ(LowerLetter(p.upper), p.lower) << std::hex << static_cast<unsigned>(p.upper);
    EXPECT_EQ(UpperLetter(p.upper), p.upper) << std::hex << static_cast<unsigned>(p.upper);
    EXPECT_EQ(LowerLetter(p.lower), p.lower) << std::hex << static_cast<unsigned>(p.lower);
  }
  // No one-letter partner in the table: unchanged (ß, µ, İ, ı, ĸ, ŉ, ſ, ×, ÷,
  // final ς, ẞ, the Kelvin sign, a digit, €, CJK).
  for (char32_t alone :
       {U'\u00DF', U'\u00B5', U'\u0130', U'\u0131', U'\u0138', U'\u0149', U'\u017F', U'\u00D7',
        U'\u00F7', U'\u03C2', U'\u1E9E', U'\u212A', U'1', U'\u20AC', U'\u4E2D'}) {
    EXPECT_EQ(UpperLetter(alone), alone) << std::hex << static_cast<unsigned>(alone);
    EXPECT_EQ(LowerLetter(alone), alone) << std::hex << static_cast<unsigned>(alone);
  }
  for (char32_t cp = 0; cp < 0x2000; ++cp) {
    // Every character folds to a fixed point in two steps.
    EXPECT_EQ(UpperLetter(LowerLetter(UpperLetter(cp))), UpperLetter(cp))
        << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(LowerLetter(UpperLetter(LowerLetter(cp))), LowerLetter(cp))
        << std::hex << static_cast<unsigned>(cp);
    // A fold keeps a letter's UTF-8 length (the search finds a match in the
    // folded text at the same bytes) and keeps non-ASCII letters non-ASCII.
    std::string spelled, lower, upper;
    AppendUtf8(spelled, cp);
    AppendUtf8(lower, LowerLetter(cp));
    AppendUtf8(upper, UpperLetter(cp));
    EXPECT_EQ(lower.size(), spelled.size()) << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(upper.size(), spelled.size()) << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(LetterCase, NamesFoldAcrossEncodingAndCase) {
  // été.htm / ÉTÉ.HTM in UTF-8 and in windows-1252: one key.
  const std::string key = FoldedNameKey("\xC3\x89T\xC3\x89.HTM");
  for (const char* name :
       {"\xC3\xA9t\xC3\xA9.htm", "\xE9t\xE9.htm", "\xC9T\xC9.HTM", "\xC3\xA9T\xC3\x89.Htm"})
    EXPECT_EQ(FoldedNameKey(name), key) << name;
  EXPECT_EQ(key, "\xC3\x89T\xC3\x89.HTM");
  EXPECT_NE(FoldedNameKey("ETE.HTM"), key);  // accents are letters of their own
  EXPECT_NE(FoldedNameKey("STRASSE.HTM"), FoldedNameKey("stra\xC3\x9F"
                                                        "e.htm"));
  // Bytes that are neither valid UTF-8 nor letters pass through the UTF-8 fold.
  EXPECT_EQ(UpperUtf8("a\xC3z\xFF"), "A\xC3Z\xFF");
  EXPECT_EQ(LowerName("\xC3\x89T\xC3\x89.HTM"), "\xC3\xA9t\xC3\xA9.htm");
  EXPECT_EQ(LowerName("\xC9T\xC9.HTM"), "\xE9t\xE9.htm");
  // Greek and Cyrillic names in UTF-8: κεφάλαιο.htm / ΚΕΦΆΛΑΙΟ.HTM, глава.htm / ГЛАВА.HTM.
  EXPECT_EQ(FoldedNameKey("\xCE\xBA\xCE\xB5\xCF\x86\xCE\xAC\xCE\xBB\xCE\xB1\xCE\xB9\xCE\xBF.htm"),
            "\xCE\x9A\xCE\x95\xCE\xA6\xCE\x86\xCE\x9B\xCE\x91\xCE\x99\xCE\x9F.HTM");
  EXPECT_EQ(FoldedNameKey("\xD0\xB3\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0.htm"),
            "\xD0\x93\xD0\x9B\xD0\x90\xD0\x92\xD0\x90.HTM");
}

}  // namespace
}  // namespace ebook
