// Results listed by their titles: a title shared by several results gets
// each one's entry name beside it, the first one's too once a second comes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "search/ResultCaptions.h"

namespace ebook {
namespace {

// Add returns the indexes of the captions it set or altered, so a list can refresh just those
// rows. The second "Same" reports {0, 2} because the first result gains its name as well; a third
// reports itself alone, as the earlier two already carry theirs.
TEST(ResultCaptions, RepeatedTitlesGetTheEntryName) {
  // Holds multi-byte UTF-8 characters ahead of the cut, which keeps 24 characters and then puts an
  // ellipsis.
  const std::string longTitle = "Index \xE2\x80\x94 Caf\xC3\xA9 Reference Manual, volume two";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> results;  // title, name
    std::vector<std::string> captions;
    std::vector<std::vector<std::size_t>> changed;  // by each Add
  } cases[] = {
      {"distinct titles", {{"One", "A.HTM"}, {"Two", "B.HTM"}}, {"One", "Two"}, {{0}, {1}}},
      {"a title twice",
       {{"Same", "A.HTM"}, {"Other", "B.HTM"}, {"Same", "C.HTM"}},
       {"Same (A.HTM)", "Other", "Same (C.HTM)"},
       {{0}, {1}, {0, 2}}},
      {"a title three times",
       {{"Same", "A.HTM"}, {"Same", "B.HTM"}, {"Same", "DIR/C.HTM"}},
       {"Same (A.HTM)", "Same (B.HTM)", "Same (DIR/C.HTM)"},
       {{0}, {0, 1}, {2}}},
      {"letter case and blanks tell titles apart",
       {{"Same", "A.HTM"}, {"same", "B.HTM"}, {"Same ", "C.HTM"}},
       {"Same", "same", "Same "},
       {{0}, {1}, {2}}},
      {"a long title is cut before the name",
       {{longTitle, "A.HTM"}, {longTitle, "B.HTM"}},
       {"Index \xE2\x80\x94 Caf\xC3\xA9 Reference M\xE2\x80\xA6 (A.HTM)",
        "Index \xE2\x80\x94 Caf\xC3\xA9 Reference M\xE2\x80\xA6 (B.HTM)"},
       {{0}, {0, 1}}},
  };
  for (const auto& c : cases) {
    ResultCaptions captions;
    std::vector<std::vector<std::size_t>> changed;
    for (const auto& [title, name] : c.results) changed.push_back(captions.Add(title, name));
    ASSERT_EQ(captions.size(), c.captions.size()) << c.what;
    // Captions are compared after the last Add, since an earlier one may still change until then.
    for (std::size_t i = 0; i < c.captions.size(); ++i)
      EXPECT_EQ(captions.Caption(i), c.captions[i]) << c.what << ", result " << i;
    EXPECT_EQ(changed, c.changed) << c.what;
    // Clear has to forget the titles as well as the captions: a remembered title would make this
    // Add report a repeat instead of index 0 alone.
    captions.Clear();
    EXPECT_EQ(captions.Add(c.results[0].first, c.results[0].second), std::vector<std::size_t>{0})
        << c.what << ": a new search starts afresh";
  }
}

// A manual's name that every result's title carries is left out of the
// captions, never out of the titles; titles that do not all carry it, or
// are all one, keep it.
TEST(ResultCaptions, TheNameEveryTitleSharesIsLeftOut) {
  const std::string dash = " \xE2\x80\x94 ";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> results;  // title, name
    std::vector<std::string> captions;
    std::vector<std::size_t> lastChanged;
  } cases[] = {
      {"a suffix",
       {{"Lenses" + dash + "Project 1.2 documentation", "A.HTM"},
        {"Signals" + dash + "Project 1.2 documentation", "B.HTM"},
        {"Fog" + dash + "Project 1.2 documentation", "C.HTM"}},
       {"Lenses", "Signals", "Fog"},
       {2}},
      {"a prefix",
       {{"Proj: Main Page", "A.HTM"}, {"Proj: Guide", "B.HTM"}},
       {"Main Page", "Guide"},
       {0, 1}},
      {"parentheses",
       {{"Preface (Some Manual (version 7.3))", "A.HTM"},
        {"Types (Some Manual (version 7.3))", "B.HTM"}},
       {"Preface", "Types"},
       {0, 1}},
      {"the longest part shared",
       {{"A - B - Site", "A.HTM"}, {"C - B - Site", "B.HTM"}, {"D - E - Site", "C.HTM"}},
       {"A - B", "C - B", "D - E"},
       {0, 1, 2}},
      {"one title lacks it",
       {{"Lenses | Site", "A.HTM"}, {"Signals | Site", "B.HTM"}, {"Site", "C.HTM"}},
       {"Lenses | Site", "Signals | Site", "Site"},
       {0, 1, 2}},
      {"one title", {{"Lenses | Site", "A.HTM"}}, {"Lenses | Site"}, {0}},
      {"all one title",
       {{"Index | Site", "A.HTM"}, {"Index | Site", "B.HTM"}},
       {"Index | Site (A.HTM)", "Index | Site (B.HTM)"},
       {0, 1}},
      {"repeated titles keep their names",
       {{"Index | Site", "A.HTM"}, {"Home | Site", "H.HTM"}, {"Index | Site", "B.HTM"}},
       {"Index (A.HTM)", "Home", "Index (B.HTM)"},
       {0, 2}},
      {"no separator",
       {{"Chapter one", "A.HTM"}, {"Chapter two", "B.HTM"}},
       {"Chapter one", "Chapter two"},
       {1}},
  };
  for (const auto& c : cases) {
    ResultCaptions captions;
    std::vector<std::size_t> changed;
    for (const auto& [title, name] : c.results) changed = captions.Add(title, name);
    ASSERT_EQ(captions.size(), c.captions.size()) << c.what;
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
      EXPECT_EQ(captions.Caption(i), c.captions[i]) << c.what << ", result " << i;
      EXPECT_EQ(captions.Title(i), c.results[i].first) << c.what << ", result " << i;
    }
    EXPECT_EQ(changed, c.lastChanged) << c.what;
  }
}

// A title of many separators, or a very long one, offers few parts, each
// no longer than the title: a hostile page costs the list little.
TEST(ResultCaptions, PartsOfAHostileTitleAreBounded) {
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "a - ";
  EXPECT_LE(ResultCaptions::AffixesOf(many.substr(0, 1000)).size(), 20u);
  EXPECT_TRUE(ResultCaptions::AffixesOf(many).empty());
  ResultCaptions captions;
  captions.Add(many, "A.HTM");
  captions.Add(many + "b", "B.HTM");
  EXPECT_EQ(captions.Caption(1), many + "b");
}

}  // namespace
}  // namespace ebook
