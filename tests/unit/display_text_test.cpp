// Message-box texts: bounded in bytes, lines and line length, never cut
// inside a UTF-8 sequence.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "common/DisplayText.h"

namespace ebook {
namespace {

TEST(DisplayText, ShortTextsStayAsTheyAre) {
  // The last text is not valid UTF-8 and still comes back unchanged: short texts are not repaired.
  for (const std::string text : {"", "Hello world", "two\nlines", "caf\xc3\xa9", "caf\xe9 1252"})
    EXPECT_EQ(BoundForDisplay(text), text);
}

TEST(DisplayText, HugeTextIsCutWithAnEllipsisOnEveryAxis) {
  std::string manyLines;
  for (int i = 0; i < 20'000; ++i) manyLines += "line " + std::to_string(i) + "\n";
  const std::pair<const char*, std::string> cases[] = {
      {"200 KB of short lines", manyLines},
      {"one 200 KB line", std::string(200'000, 'y')},
      {"thousands of empty lines", std::string(5'000, '\n') + "end"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const std::string shown = BoundForDisplay(text);
    // The limit covers the text itself; the three dots come on top of it, here and in the line
    // length below.
    EXPECT_LE(shown.size(), kDisplayTextMaxBytes + 3);
    EXPECT_TRUE(shown.ends_with("...")) << shown.substr(shown.size() - 10);
    // A text without a break is already one line, hence the start at 1. The run counts bytes,
    // which equal characters in these ASCII texts.
    std::size_t lines = 1, longest = 0, run = 0;
    for (char ch : shown) {
      if (ch == '\n') {
        ++lines;
        run = 0;
      } else {
        longest = std::max(longest, ++run);
      }
    }
    EXPECT_LE(lines, kDisplayTextMaxLines);
    EXPECT_LE(longest, kDisplayTextMaxLineChars + 3);
  }
}

TEST(DisplayText, LongLinesAreBrokenAndUtf8IsNeverSplit) {
  std::string accents;
  for (int i = 0; i < 3'000; ++i) accents += "\xc3\xa9";  // é
  const std::string shown = BoundForDisplay(accents);
  ASSERT_TRUE(shown.ends_with("..."));
  const std::string body = shown.substr(0, shown.size() - 3);
  std::string withoutBreaks;
  for (char ch : body)
    if (ch != '\n') withoutBreaks += ch;
  // With the inserted breaks taken out, only whole two-byte characters may remain; a cut or break
  // inside one would leave an odd size or a wrong pair.
  ASSERT_EQ(withoutBreaks.size() % 2, 0u);
  for (std::size_t i = 0; i < withoutBreaks.size(); i += 2)
    ASSERT_EQ(withoutBreaks.substr(i, 2), "\xc3\xa9") << "at " << i;
  // Line length is limited in characters, not bytes, so the first break comes at twice the limit
  // in bytes.
  EXPECT_EQ(body.find('\n'), kDisplayTextMaxLineChars * 2);
}

}  // namespace
}  // namespace ebook
