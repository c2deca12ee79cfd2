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

TEST(LetterCase, LatinExtendedAPairsAndTheLettersLeftAlone) {
  const struct {
    char32_t upper, lower;
  } pairs[] = {{0x100, 0x101}, {0x12E, 0x12F}, {0x132, 0x133}, {0x136, 0x137}, {0x139, 0x13A},
               {0x147, 0x148}, {0x14A, 0x14B}, {0x152, 0x153}, {0x160, 0x161}, {0x176, 0x177},
               {0x178, 0xFF},  {0x179, 0x17A}, {0x17D, 0x17E}, {0x10C, 0x10D}, {0x141, 0x142}};
  for (const auto& p : pairs) {
    EXPECT_EQ(UpperLetter(p.lower), p.upper) << std::hex << static_cast<unsigned>(p.lower);
    EXPECT_EQ(LowerLetter(p.upper), p.lower) << std::hex << static_cast<unsigned>(p.upper);
    EXPECT_EQ(UpperLetter(p.upper), p.upper) << std::hex << static_cast<unsigned>(p.upper);
    EXPECT_EQ(LowerLetter(p.lower), p.lower) << std::hex << static_cast<unsigned>(p.lower);
  }
  // No one-letter partner in the table (or one outside Latin): unchanged.
  for (char32_t alone : {U'\u00DF', U'\u00B5', U'\u0130', U'\u0131', U'\u0138', U'\u0149',
                         U'\u017F', U'\u00D7', U'\u00F7', U'\u0391', U'\u0430', U'1', U'\u20AC'}) {
    EXPECT_EQ(UpperLetter(alone), alone) << std::hex << static_cast<unsigned>(alone);
    EXPECT_EQ(LowerLetter(alone), alone) << std::hex << static_cast<unsigned>(alone);
  }
  // Every character of the range folds to a fixed point in two steps.
  for (char32_t cp = 0; cp < 0x250; ++cp) {
    EXPECT_EQ(UpperLetter(LowerLetter(UpperLetter(cp))), UpperLetter(cp))
        << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(LowerLetter(UpperLetter(LowerLetter(cp))), LowerLetter(cp))
        << std::hex << static_cast<unsigned>(cp);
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
}

}  // namespace
}  // namespace ebook
