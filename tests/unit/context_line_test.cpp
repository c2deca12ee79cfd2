// The line under a result's caption: the context shortened around its match,
// cut between words where it can be, in whole UTF-8 characters.

#include <gtest/gtest.h>

#include <string>

#include "search/ContextLine.h"

namespace ebook {
namespace {

// A context whose match is the first `match` in `text`.
MatchContext Context(const std::string& text, const std::string& match) {
  MatchContext context;
  context.text = text;
  // The match must occur in the text: otherwise find gives npos, and adding the size wraps
  // matchEnd round to a small number. With "lamp lamp" only the first one is marked.
  context.matchBegin = text.find(match);
  context.matchEnd = context.matchBegin + match.size();
  return context;
}

TEST(ContextLine, ShortensAroundTheMatch) {
  const std::string e = "\xC3\xA9";         // é, two bytes
  const std::string dots = "\xE2\x80\xA6";  // …
  // The field before limits the characters kept ahead of the match, and chars the whole line with
  // its ellipses: in the last case 3 + 4 + 1 characters and two ellipses make 10. In the "stairs"
  // case, 12 characters back lands inside that word, so the line starts at the next one, "to".
  const struct {
    const char* what;
    std::string text, match;
    std::size_t before, chars;
    std::string line;
  } cases[] = {
      {"a short context stays whole", "lamp lamp and the long way up", "lamp", 16, 48,
       "lamp lamp and the long way up"},
      {"its own marks stay", dots + "the keeper lit the lamp" + dots, "lamp", 30, 48,
       dots + "the keeper lit the lamp" + dots},
      {"text before the match is cut at a word", "the keeper climbed the stairs to the lamp room",
       "lamp", 12, 48, dots + "to the lamp room"},
      {"text after the match is cut at a word", "the lamp burns oil all night long until dawn",
       "lamp", 16, 24, "the lamp burns oil all" + dots},
      {"a word longer than the room is cut inside", "lamp " + std::string(40, 'x'), "lamp", 16, 12,
       "lamp" + dots},
      {"no word start before the match: the cut stays", std::string(30, 'y') + "lamp", "lamp", 6,
       48, dots + "yyyyyylamp"},
      {"characters, not bytes", std::string(10, 'z') + e + e + e + "lamp" + e + e + e + e, "lamp",
       3, 10, dots + e + e + e + "lamp" + e + dots},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ContextLine(Context(c.text, c.match), c.before, c.chars), c.line);
  }
}

TEST(ContextLine, AMatchBeyondTheTextIsNoFault) {
  MatchContext context;
  context.text = "a few words of text that go on for a while past the room";
  context.matchBegin = 1000;
  context.matchEnd = 1004;
  const std::string line = ContextLine(context, 16, 20);
  // Offsets past the end leave open which part is shown; the line just must not grow beyond the
  // text. An empty context gives an empty line, without ellipses.
  EXPECT_LE(line.size(), context.text.size());
  EXPECT_EQ(ContextLine(MatchContext{}, 16, 20), "");
}

}  // namespace
}  // namespace ebook
