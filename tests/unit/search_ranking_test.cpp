// Ranked search results: title first, then how often the text occurs in what
// the reader sees, text files last, ties in container order.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestBook.h"
#include "container/BookImage.h"
#include "search/FullTextSearch.h"
#include "search/SearchRanking.h"

namespace ebook {
namespace {

using Pages = std::vector<std::pair<std::string, std::string>>;

// The names of the pages found, ranked, space-separated.
std::string Ranked(const Pages& pages, const std::string& typed) {
  const BookImage image(test::MakeImage(pages));
  // Both rankings below start from this one search, so a difference between them can come only
  // from the missing counts.
  const SearchOutcome outcome = RunQuoteFolded(image, typed);
  std::string out;
  // RankSearchHits gives positions in outcome.hits, not hits, so each name is looked up by index.
  for (const std::size_t i : RankSearchHits(image, outcome.hits, typed))
    out += (out.empty() ? "" : " ") + outcome.hits[i].name;
  // Hits that did not count their occurrences are ranked alike, from their
  // pages read again.
  std::vector<SearchHit> uncounted = outcome.hits;
  for (SearchHit& hit : uncounted) hit.occurrences.reset();
  std::string again;
  for (const std::size_t i : RankSearchHits(image, uncounted, typed))
    again += (again.empty() ? "" : " ") + uncounted[i].name;
  // Comparing here makes each case below check both ways of ranking, and a mismatch does not stop
  // the test, so the caller still compares the first ranking.
  EXPECT_EQ(again, out) << typed;
  return out;
}

TEST(SearchRanking, Orders) {
  struct Case {
    const char* name;
    Pages pages;
    const char* typed;
    const char* ranked;
  };
  // In the first case the counts are 1, 3, 1 and 2, so B and D lead, and the tie of A and C falls
  // back to their order in the image.
  const std::vector<Case> cases = {
      {"more occurrences first, ties in container order",
       {{"A.HTM", "<p>lamp</p>"},
        {"B.HTM", "<p>lamp lamp lamp</p>"},
        {"C.HTM", "<p>lamp</p>"},
        {"D.HTM", "<p>lamp lamp</p>"}},
       "lamp",
       "B.HTM D.HTM A.HTM C.HTM"},
      {"a title with the words comes first, however rare in the text",
       {{"A.HTM", "<p>lamp lamp lamp lamp</p>"},
        {"B.HTM", "<title>The Lamp Room</title><p>lamp</p>"}},
       "LAMP",
       "B.HTM A.HTM"},
      {"every word of the search text must be in the title",
       {{"A.HTM", "<title>Lamp</title><p>lamp room lamp room</p>"},
        {"B.HTM", "<title>Room of the lamp</title><p>lamp room</p>"}},
       "lamp room",
       "B.HTM A.HTM"},
      {"markup, scripts and the title are not counted",
       {{"A.HTM", "<title>x</title><p class=lamp>lamp</p><script>lamp lamp lamp</script>"},
        {"B.HTM", "<p>lamp lamp</p><!-- lamp lamp lamp -->"}},
       "lamp",
       "B.HTM A.HTM"},
      {"text files after pages",
       {{"A.TXT", "lamp lamp lamp lamp"}, {"B.HTM", "<p>lamp</p>"}},
       "lamp",
       "B.HTM A.TXT"},
      {"letters beyond ASCII in either case",
       {{"A.HTM", "<p>\xC3\x89t\xC3\xA9</p>"},
        {"B.HTM", "<p>\xC3\xA9t\xC3\xA9 \xC3\x89T\xC3\x89</p>"}},
       "\xC3\xA9t\xC3\xA9",
       "B.HTM A.HTM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ranked(c.pages, c.typed), c.ranked);
  }
}

TEST(SearchRanking, QuoteSpellings) {
  EXPECT_EQ(QuoteSpellings("plain"), std::vector<std::string>{"plain"});
  EXPECT_EQ(
      QuoteSpellings("it\xE2\x80\x99s"),
      (std::vector<std::string>{"it\xE2\x80\x99s", "it's", "it\xE2\x80\x98s", "it\xE2\x80\xB2s"}));
  // Twelve fits four spellings of the single quotes times three of the double ones, both marks of
  // a kind changing together; changed one by one, the two single quotes alone would give 4 x 4 =
  // 16.
  EXPECT_EQ(QuoteSpellings("'a' \"b\"").size(), 12u);
  EXPECT_EQ(FoldQuotes("\xE2\x80\x9Cit\xE2\x80\x99s\xE2\x80\x9D \xE2\x80\xA6"),
            "\"it's\" \xE2\x80\xA6");
}

TEST(SearchRanking, CountsWithoutOverlap) {
  // The pair fits at positions 0, 1 and 2 of the four letters, but counting goes on behind each
  // match, so only 0 and 2 count.
  EXPECT_EQ(CountOccurrences("<p>aaaa</p>", true, "aa"), 2u);
  // The bold tags inside the first word leave no gap, so it counts as abc beside the plain one.
  EXPECT_EQ(CountOccurrences("<p>a<b>b</b>c abc</p>", true, "abc"), 2u);
  EXPECT_EQ(CountOccurrences("<p>x</p>", true, ""), 0u);
  // Word order, letter case and the double space do not matter, while one missing word is enough
  // to fail.
  EXPECT_TRUE(TitleHoldsWords("The Lamp  Room", "room lamp"));
  EXPECT_FALSE(TitleHoldsWords("The Lamp", "lamp room"));
  EXPECT_FALSE(TitleHoldsWords("", "lamp"));
}

}  // namespace
}  // namespace ebook
