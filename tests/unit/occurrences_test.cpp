/*
 * Checks substring search and replacement on short strings whose results can be counted by hand,
 * including overlaps, start offsets, empty needles and embedded zero bytes.
 */
#include "common/Occurrences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {
namespace {

TEST(Occurrences, FindsOverlappingAndBoundedHits) {
  using Hits = std::vector<std::uint64_t>;
  // The closing # of the first hit opens the second, hence 0 and 3.
  EXPECT_EQ(FindAllOccurrences("#1!#1!#", "#1!#"), (Hits{0, 3}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa"), (Hits{0, 1, 2}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa", 2), (Hits{2}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa", 9), Hits{});
  EXPECT_EQ(FindAllOccurrences("abc", ""), Hits{}) << "an empty needle finds nothing";
  // The explicit length keeps the zero bytes, where a plain literal would end at "x".
  const std::string withZero("x\0y\0y", 5);
  EXPECT_EQ(FindOccurrence(withZero, std::string_view("\0y", 2), 2), 3u);
  EXPECT_EQ(FindOccurrence("abc", "c", 3), kNotFound);
  EXPECT_EQ(FindOccurrence("abc", "c", 4), kNotFound);
}

TEST(Occurrences, ReplaceAllNeverRescansReplacedText) {
  EXPECT_EQ(ReplaceAll("%5C%20", "%5C", "\\"), "\\%20");
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  // The new & and the remaining "amp;" form another match, which must stay.
  EXPECT_EQ(ReplaceAll("&amp;amp;", "&amp;", "&"), "&amp;");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

}  // namespace
}  // namespace ebook
