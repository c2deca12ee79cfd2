// Counts in the messages of ours agree with their nouns.

#include "common/Counted.h"

#include <gtest/gtest.h>

namespace ebook {
namespace {

TEST(Counted, OneIsSingularEveryOtherCountPlural) {
  const struct {
    std::size_t n;
    const char* counted;
    const char* others;
  } cases[] = {
      {0, "0 pages", ""},
      {1, "1 page", " (1 other page does too)"},
      {2, "2 pages", " (2 other pages do too)"},
      {11, "11 pages", " (11 other pages do too)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Counted(c.n, "page", "pages"), c.counted);
    EXPECT_EQ(OthersDoToo(c.n, "page", "pages"), c.others);
  }
  EXPECT_EQ(Counted(1, "entry", "entries"), "1 entry");
}

}  // namespace
}  // namespace ebook
