// The keyword index's text: what the parser makes of author-written and
// damaged lines, and the filter the Index view shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/KeywordIndex.h"

namespace ebook {
namespace {

// Keywords as one line: "keyword@level=target|target", space-separated.
std::string Shape(const std::vector<IndexKeyword>& keywords) {
  // A keyword without pages gets no = part, so a heading reads Widget@0.
  std::string out;
  for (const IndexKeyword& k : keywords) {
    if (!out.empty()) out += ' ';
    out += k.keyword + "@" + std::to_string(k.level);
    for (std::size_t i = 0; i < k.targets.size(); ++i)
      out += (i ? "|" : "=") + k.targets[i].address;
  }
  return out;
}

std::string ProblemLines(const KeywordIndex& index) {
  std::string out;
  // A blank follows the last number too, which is why the cases expect one behind the 2 or the 1.
  for (const IndexProblem& p : index.problems) out += std::to_string(p.line) + " ";
  return out;
}

TEST(KeywordIndex, ReadsLines) {
  struct Case {
    const char* name;
    std::string text;
    std::string shape;
    std::string problemLines;
  };
  const std::vector<Case> cases = {
      {"empty", "", "", ""},
      {"one keyword", "widget\tw.html#show\n", "widget@0=w.html#show", ""},
      {"several pages on following lines", "show\ta.html\nshow\tb.html\nhide\tc.html",
       "show@0=a.html|b.html hide@0=c.html", ""},
      {"the same keyword later is another keyword", "a\tA\nb\tB\na\tC", "a@0=A b@0=B a@0=C", ""},
      {"sub keywords under a heading", "Widget\n  show\tw.html#show\n  hide\tw.html#hide\n",
       "Widget@0 show@1=w.html#show hide@1=w.html#hide", ""},
      {"same words at another level are another keyword", "a\tA\n  a\tB", "a@0=A a@1=B", ""},
      {"CR LF, blank lines, byte-order mark, blanks at the ends",
       "\xEF\xBB\xBFone \t a.html \r\n\r\n   \r\ntwo\tb.html\r\n", "one@0=a.html two@0=b.html", ""},
      {"an odd space rounds down", "a\tA\n   b\tB", "a@0=A b@1=B", ""},
      {"too deep is read one level below", "a\tA\n      b\tB\n    c\tC", "a@0=A b@1=B c@2=C", "2 "},
      {"first line indented", "  a\tA", "a@0=A", "1 "},
      {"no keyword before the TAB is left out", "\tx.html\na\tA", "a@0=A", "1 "},
      {"a byte-order mark starting a keyword later on is dropped", "\tx\n \xEF\xBB\xBF   eel\tE",
       "eel@0=E", "1 "},
      {"a TAB in the page name stays", "k\ta\tb.html", "k@0=a\tb.html", ""},
      {"UTF-8 keywords", "caf\xC3\xA9\tc.html", "caf\xC3\xA9@0=c.html", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeywordIndex index = ParseKeywordIndex(c.text);
    EXPECT_EQ(Shape(index.keywords), c.shape);
    EXPECT_EQ(ProblemLines(index), c.problemLines);
    // What is formatted reads back to the same keywords, without problems.
    const KeywordIndex again = ParseKeywordIndex(FormatKeywordIndex(index.keywords));
    // The first pass has already corrected the levels, so b of the too deep case is written with 2
    // blanks and its problem is gone.
    EXPECT_EQ(Shape(again.keywords), c.shape);
    EXPECT_TRUE(again.problems.empty());
  }
}

TEST(KeywordIndex, KeepsLineNumbersAndFormatsAsWritten) {
  const std::string text = "Widget\n  show\tw.html#show\n  show\tv.html\nzoom\tz.html\n";
  const KeywordIndex index = ParseKeywordIndex(text);
  // Four lines give three keywords, because the two show lines join. The keyword keeps the line of
  // its first page and each target its own, counted from 1.
  ASSERT_EQ(index.keywords.size(), 3u);
  EXPECT_EQ(index.keywords[1].line, 2u);
  EXPECT_EQ(index.keywords[1].targets[1].line, 3u);
  EXPECT_EQ(index.keywords[2].line, 4u);
  EXPECT_EQ(FormatKeywordIndex(index.keywords), text);
}

TEST(KeywordIndex, FiltersWithParentsAndSubKeywords) {
  const char* const nestedText =
      "Button\tb.html\n"
      "  clicked\tb.html#clicked\n"
      "  label\tb.html#label\n"
      "Label\tl.html\n"
      "  text\tl.html#text\n"
      "    selectable label\tl.html#sel\n"
      "Window\tw.html\n";
  // As Sphinx's genindex nests them: the pages only in the sub entries.
  const char* const sphinxText =
      "abort()\n"
      "  (asyncio.Barrier method)\tasyncio-sync.html#asyncio.Barrier.abort\n"
      "  (in module os)\tos.html#os.abort\n"
      "abs()\tfunctions.html#abs\n"
      "Barrier (class in asyncio)\tasyncio-sync.html#asyncio.Barrier\n";
  const std::vector<IndexKeyword> nested = ParseKeywordIndex(nestedText).keywords;
  const std::vector<IndexKeyword> sphinx = ParseKeywordIndex(sphinxText).keywords;
  struct Case {
    // A reference, so nested and sphinx must outlive the table.
    const std::vector<IndexKeyword>& keywords;
    const char* typed;
    std::vector<std::size_t> shown;
    std::size_t best;  // position among shown
  };
  // shown holds positions in the full list. A match brings its parents and what is nested below
  // it: text matches 4 and adds parent 3 and sub keyword 5. The best match is the first keyword
  // beginning with the typed text, or else the first holding it. For barrier, 0, 1 and 4 are
  // shown; 1 holds the word but 4 begins with it, so the answer is 2, the place of 4 among them.
  const std::vector<Case> cases = {
      {nested, "", {0, 1, 2, 3, 4, 5, 6}, 0},
      {nested, "  LABEL ", {0, 2, 3, 4, 5}, 1},  // under Button, Label with its own, a sub sub
      {nested, "click", {0, 1}, 1},
      {nested, "selectable", {3, 4, 5}, 2},
      {nested, "button", {0, 1, 2}, 0},  // its sub keywords, not the next keyword
      {nested, "text", {3, 4, 5}, 1},    // a sub keyword with its own sub keyword
      {nested, "able", {3, 4, 5}, 2},    // none begins with it: the first holding it
      {nested, "win", {6}, 0},
      {nested, "dow", {6}, 0},
      {nested, "nothing", {}, 0},
      {sphinx, "abort", {0, 1, 2}, 0},
      {sphinx, "in module", {0, 2}, 1},
      {sphinx, "barrier", {0, 1, 4}, 2},
      {sphinx, "ab", {0, 1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::vector<std::size_t> shown = FilterKeywords(c.keywords, c.typed);
    EXPECT_EQ(shown, c.shown);
    // The best match is 0 for an empty shown as well, so 0 alone does not prove that something was
    // found.
    EXPECT_EQ(BestKeywordMatch(c.keywords, shown, c.typed), c.best);
  }
}

}  // namespace
}  // namespace ebook
