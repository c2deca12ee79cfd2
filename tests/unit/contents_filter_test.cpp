// The contents filter: which captions the field above the contents tree lets
// through, with the nodes they stand below, in reading order.

#include <gtest/gtest.h>

#include <string>

#include "navigation/ContentsFilter.h"
#include "navigation/ContentsOutline.h"

namespace ebook {
namespace {

// The nodes shown, "caption" each, ';' between them.
std::string Shown(const ContentsTree& tree, std::string_view typed) {
  std::string out;
  for (const ContentsNode* node : FilterContents(tree, typed))
    out += (out.empty() ? "" : ";") + std::string(node->caption());
  return out;
}

TEST(ContentsFilter, ShowsMatchingCaptionsWithTheirParentsInReadingOrder) {
  const ContentsTree tree = ParseContentsOutline(
      "Start\tA.HTM\n"
      "Lanterns\n"
      "  Oil lamps\tB.HTM\n"
      "    Wicks\tC.HTM\n"
      "    Lantern glass\tD.HTM\n"
      "  Candles\tE.HTM\n"
      "Appendix\n"
      "  Glossary\tF.HTM\n"
      "    lantern (term)\tG.HTM\n"
      "Caf\xC3\xA9 lights\tH.HTM\n");
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"lantern", "Lanterns;Oil lamps;Lantern glass;Appendix;Glossary;lantern (term)"},
      {"LANTERN", "Lanterns;Oil lamps;Lantern glass;Appendix;Glossary;lantern (term)"},
      {"  wick \t", "Lanterns;Oil lamps;Wicks"},  // blanks around it count for nothing
      {"glass", "Lanterns;Oil lamps;Lantern glass"},
      {"oil lamps", "Lanterns;Oil lamps"},  // a parent that matches itself: once
      {"candles", "Lanterns;Candles"},
      {"s",
       "Start;Lanterns;Oil lamps;Wicks;Lantern glass;Candles;Appendix;Glossary;"
       "Caf\xC3\xA9 lights"},
      {"caf\xC3\xA9", "Caf\xC3\xA9 lights"},
      {"CAF\xC3\x89", ""},  // only ASCII letters fold
      {"zebra", ""},
      {"B.HTM", ""},  // captions only, never page names
      {"",
       "Start;Lanterns;Oil lamps;Wicks;Lantern glass;Candles;Appendix;Glossary;"
       "lantern (term);Caf\xC3\xA9 lights"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(tree, c.typed), c.shown) << '"' << c.typed << '"';
    EXPECT_EQ(FiltersContents(c.typed), *c.typed != '\0') << '"' << c.typed << '"';
  }
  EXPECT_FALSE(FiltersContents(" \t "));

  // Enter opens the first node that matches itself, not a parent shown above it.
  const struct {
    const char* typed;
    const char* first;  // "" for none
  } firsts[] = {{"glass", "Lantern glass"},
                {"lantern", "Lanterns"},
                {"term", "lantern (term)"},
                {"zebra", ""},
                {"  ", ""}};
  for (const auto& f : firsts) {
    const ContentsNode* node = FirstContentsMatch(tree, f.typed);
    EXPECT_EQ(node ? std::string(node->caption()) : "", f.first) << '"' << f.typed << '"';
  }
}

TEST(ContentsFilter, ReadsACaptionThatIsNotUtf8AsWindows1252) {
  ContentsTree tree;
  ContentsNode* top = tree.AddTopLevel("Kapitel");
  tree.AddChild(top,
                "Gr\xFC\xDF"
                "e");  // windows-1252
  tree.AddTopLevel(
      "Gr\xC3\xBC\xC3\x9F"
      "e");  // UTF-8
  EXPECT_EQ(FilterContents(tree, "gr\xC3\xBC\xC3\x9F").size(), 3u);
}

TEST(ContentsFilter, AHugeContentsIsWalkedWhole) {
  ContentsTree tree;
  ContentsNode* node = tree.AddTopLevel("deep");
  for (int i = 0; i < 5000; ++i) node = tree.AddChild(node, "deep");
  tree.AddChild(node, "needle");
  const auto shown = FilterContents(tree, "needle");
  ASSERT_EQ(shown.size(), tree.Count());
  EXPECT_EQ(shown.back()->caption(), "needle");
}

}  // namespace
}  // namespace ebook
