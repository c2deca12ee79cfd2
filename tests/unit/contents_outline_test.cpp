// The contents outline: the text form of the contents for book authors.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContentsStreamBuilder.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"
#include "navigation/ContentsTree.h"

namespace ebook {
namespace {

using test::Shape;

TEST(ContentsOutline, RoundTripsThroughTheStream) {
  // This is already the form the formatter writes: two spaces per level, a TAB even after a
  // heading, and LF after the last line. Any other spelling would not come back unchanged.
  const std::string outline =
      "Cover\tINDEX.HTM\n"
      "Part 1\t\n"
      "  Chapter 1\tCHAPTER1/INTRO.HTM\n"
      "    Deeper still\t  spaced name.htm \n"
      "      \tEMPTY-CAPTION.HTM\n"
      "  Chapter 2\tCHAPTER2/A\tB.HTM\n"
      "Last\t" +
      std::string(255, 'Z') + "\n";
  const ContentsTree parsed = ParseContentsOutline(outline);
  EXPECT_EQ(Shape(parsed), "Cover@0 Part 1@0 Chapter 1@1 Deeper still@2 @3 Chapter 2@1 Last@0");
  EXPECT_EQ(PageNameOf(*parsed.NodeAt(3)), "  spaced name.htm ");
  // The first TAB on a line ends the caption, so a later one belongs to the page name, as do
  // blanks around that name.
  EXPECT_EQ(PageNameOf(*parsed.NodeAt(5)), "CHAPTER2/A\tB.HTM");
  EXPECT_EQ(FormatContentsOutline(parsed), outline);

  ContentsTree loaded;
  ASSERT_EQ(LoadTree(loaded, WriteContentsStream(parsed)), ContentsLoadStatus::kComplete);
  EXPECT_EQ(FormatContentsOutline(loaded), outline);
}

TEST(ContentsOutline, LenientForms) {
  struct Case {
    const char* name;
    std::string text;
    std::string formatted;
  };
  const std::vector<Case> cases = {
      {"empty text", "", ""},
      {"no TAB is a heading", "Part\n  Sub\tS.HTM", "Part\t\n  Sub\tS.HTM\n"},
      {"CR LF line ends", "A\tA.HTM\r\n  B\r\n", "A\tA.HTM\n  B\t\n"},
      {"blank lines skipped", "\n   \nA\tA.HTM\n\n", "A\tA.HTM\n"},
      {"back up several levels", "A\n  B\n    C\nD\n", "A\t\n  B\t\n    C\t\nD\t\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatContentsOutline(ParseContentsOutline(c.text)), c.formatted);
  }
}

TEST(ContentsOutline, MalformedLinesNameTheirLine) {
  struct Case {
    std::string text;
    std::size_t line;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"  A\tA.HTM\n", 1, "first entry must not be indented"},
      {"A\n\n    B\n", 3, "2 levels deeper"},
      {"A\n   B\n", 2, "3 spaces"},
      {"A\n  B\t" + std::string(256, 'x') + "\n", 2, "256 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    try {
      // Reaching the line after this call is the failure; the handler then checks the line number
      // both as a value and in the message.
      ParseContentsOutline(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const OutlineError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line) + ": "),
                std::string::npos);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // Nesting the loader would refuse is refused here already.
  std::string deep;
  // The loop includes the limit itself, so it nests one level more than the loader accepts.
  for (std::size_t i = 0; i <= kMaxContentsNesting; ++i) deep += std::string(2 * i, ' ') + "n\n";
  EXPECT_THROW(ParseContentsOutline(deep), OutlineError);
}

TEST(ContentsOutline, FormatKeepsEveryNodeOnOneLine) {
  ContentsTree tree;
  // A raw TAB would end the caption early and a raw line end would start another entry. Each such
  // byte becomes one space, so CR LF leaves two.
  tree.AddTopLevel("a\tb\nc", MakeContentsRecord("x\r\ny"));
  EXPECT_EQ(FormatContentsOutline(tree), "a b c\tx  y\n");
}

}  // namespace
}  // namespace ebook
