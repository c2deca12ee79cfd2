/*
 * Checks that PercentDecode makes a single pass: a percent sign without two hex digits stays as it
 * is, and %2541 yields %41, not A.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/PercentDecode.h"

namespace ebook {
namespace {

TEST(PercentDecode, Escapes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a%20b", "a b"}, {"%41%4a%4A", "AJJ"}, {"%", "%"},       {"%4", "%4"},
      {"%4g", "%4g"},   {"%%41", "%A"},       {"100%", "100%"}, {"%2541", "%41"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ebook
