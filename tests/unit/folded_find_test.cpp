/*
 * Checks FindFolded, which searches text as if its A-Z were lower case and takes the word as it
 * is. Fixed cases pin the folding rules, random ones compare it with a plain find on a lowered
 * copy, and a long repetitive text tries near-matches.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/AsciiText.h"
#include "search/FoldedFind.h"

namespace ebook {
namespace {

TEST(FindFolded, MatchesTheLowerCasedText) {
  constexpr std::size_t npos = std::string_view::npos;
  const struct {
    std::string text, word;
    std::size_t at;
  } cases[] = {
      {"Hello", "hello", 0},
      {"xxHeLLo hello", "hello", 2},
      {"\xC4PFEL", "\xC4pfel", 0},
      {"\xC4PFEL", "\xE4pfel", npos},  // only A-Z fold
      {"[@^", "{`~", npos},            // their 0x20 partners are not letters
      {"ABC", "ABC", npos},            // the lower-cased text holds no capitals
      {"abc", "", 0},
      {"ab", "abc", npos},
      {std::string("A\0B", 3), std::string("a\0b", 3), 0},
      {"<TITLE>x</Title>", "</title>", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(FindFolded(c.text, c.word), c.at) << c.text;
}

TEST(FindFolded, AgreesWithLowerCaseAndFindAtEveryLength) {
  // Few distinct bytes, so that near-matches abound; the lengths cross the
  // sixteen-byte steps of the fast scan.
  const std::string alphabet = "aAbB[{@`\xC1\xE1";
  // The fixed seed repeats the same cases on every run.
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t n = next() % 70; n > 0; --n) text += alphabet[next() % alphabet.size()];
    const std::string lowered = AsciiLower(text);
    std::string word;
    if (!lowered.empty() && next() % 2) {
      const std::size_t from = next() % lowered.size();
      // Cut from the lowered text, so the word is certain to occur; substr shortens it at the end.
      word = lowered.substr(from, 1 + next() % 20);
    } else {
      // One to four random bytes that may not occur; 10 is the alphabet's size.
      for (std::size_t n = 1 + next() % 4; n > 0; --n) word += AsciiLower(alphabet)[next() % 10];
    }
    ASSERT_EQ(FindFolded(text, word), lowered.find(word)) << text << " / " << word;
  }
}

TEST(FindFolded, PageFullOfNearMatchesStillFindsTheWord) {
  const std::string word = std::string(100, 'a') + "b" + std::string(100, 'a');
  const std::string text = std::string(100000, 'A') + word;
  // The b stands at 100100 in the text and at 100 in the word, so the only match starts at 100000.
  EXPECT_EQ(FindFolded(text, word), 100000u);
  EXPECT_EQ(FindFolded(std::string(100000, 'a'), word), std::string_view::npos);
}

}  // namespace
}  // namespace ebook
