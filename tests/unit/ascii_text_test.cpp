/*
 * Checks ASCII-only case folding and comparison, and the trimming of spaces and control characters
 * from both ends of a text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/AsciiText.h"

namespace ebook {
namespace {

TEST(AsciiText, FoldsOnlyAsciiLetters) {
  const std::string mixed = "aZ\xe4\xc4_1/\xff";
  EXPECT_EQ(AsciiUpper(mixed), "AZ\xe4\xc4_1/\xff");
  EXPECT_EQ(AsciiLower(mixed), "az\xe4\xc4_1/\xff");
  EXPECT_TRUE(EqualsIgnoringAsciiCase("cSettings", "CSETTINGS"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xe4", "\xc4")) << "no folding beyond ASCII";
  EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
  // The view's nine bytes end at \x01. Bytes up to 32 go from both ends, while the inner space
  // stays.
  EXPECT_EQ(TrimControl(std::string_view("\t\r\n a b \x01\x20", 9)), "a b");
  EXPECT_EQ(TrimControl("\x7f"), "\x7f") << "DEL is above 32";
}

}  // namespace
}  // namespace ebook
