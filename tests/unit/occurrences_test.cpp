/*
 * Pins the exact offsets that the substring searches and ReplaceAll return for small texts whose
 * hits can be counted by hand. The search on several cores is then compared with the plain one
 * over a text of just over 12 MiB, so the plain search's own cases are what its expected values
 * rest on.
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
  // The two hits share the "#" at offset 3, so after a hit the search moves on by one character,
  // not by the needle's length.
  EXPECT_EQ(FindAllOccurrences("#1!#1!#", "#1!#"), (Hits{0, 3}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa"), (Hits{0, 1, 2}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa", 2), (Hits{2}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa", 9), Hits{});
  EXPECT_EQ(FindAllOccurrences("abc", ""), Hits{}) << "an empty needle finds nothing";
  // The explicit length keeps the zero bytes in the string. The search from 2 passes over the pair
  // at offset 1 and finds the one at 3.
  const std::string withZero("x\0y\0y", 5);
  EXPECT_EQ(FindOccurrence(withZero, std::string_view("\0y", 2), 2), 3u);
  EXPECT_EQ(FindOccurrence("abc", "c", 3), kNotFound);
  EXPECT_EQ(FindOccurrence("abc", "c", 4), kNotFound);
}

// The search in pieces on every core finds what the one search finds, also
// where an occurrence, an overlapping pair or a repeated run spans the
// border of its 4 MiB pieces.
TEST(Occurrences, TheSearchOnCoresFindsTheSameHits) {
  constexpr std::size_t kPiece = std::size_t{4} << 20;
  std::string big(3 * kPiece + 100, 'x');
  // The marker at kPiece - 1 has one byte before the first border and three after it. Those at 2 *
  // kPiece - 4 and 2 * kPiece meet at the second border, where their touching ends form a "##"
  // across it. The last marker ends on the text's final byte.
  for (std::size_t at :
       {std::size_t{0}, kPiece - 3, kPiece - 1, 2 * kPiece - 4, 2 * kPiece, 3 * kPiece + 96})
    big.replace(at, 4, "#1!#");
  big.replace(kPiece + 10, 7, "#1!#1!#");
  big.replace(2 * kPiece + 500, 40, std::string(40, '#'));
  const std::string_view marker = "#1!#";
  for (const std::uint64_t from : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{kPiece - 2},
                                   std::uint64_t{kPiece}, std::uint64_t{big.size()}})
    for (const std::string_view needle : {marker, std::string_view("##")})
      EXPECT_EQ(FindAllOccurrencesOnCores(big, needle, from), FindAllOccurrences(big, needle, from))
          << needle << " from " << from;
  EXPECT_EQ(FindAllOccurrencesOnCores("#1!#1!#", "#1!#"), (std::vector<std::uint64_t>{0, 3}));
  EXPECT_TRUE(FindAllOccurrencesOnCores("abc", "").empty());
}

TEST(Occurrences, ReplaceAllNeverRescansReplacedText) {
  EXPECT_EQ(ReplaceAll("%5C%20", "%5C", "\\"), "\\%20");
  // Rescanning would never finish here, as each replacement contains the needle again.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("&amp;amp;", "&amp;", "&"), "&amp;");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

}  // namespace
}  // namespace ebook
