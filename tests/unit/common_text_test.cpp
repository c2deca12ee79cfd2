/*
 * Exercises the shared text and byte helpers on their edge cases: case folding and trimming,
 * percent escapes, substring search and replacement, and bounded reads. Each test stands alone and
 * keeps no state for the next. Inputs with zero or high bytes are used where a helper must treat
 * text as plain bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AsciiText.h"
#include "common/ByteReader.h"
#include "common/Occurrences.h"
#include "common/PercentDecode.h"

namespace ebook {
namespace {

TEST(AsciiText, FoldsOnlyAsciiLetters) {
  const std::string mixed = "aZ\xe4\xc4_1/\xff";
  EXPECT_EQ(AsciiUpper(mixed), "AZ\xe4\xc4_1/\xff");
  EXPECT_EQ(AsciiLower(mixed), "az\xe4\xc4_1/\xff");
  EXPECT_TRUE(EqualsIgnoringAsciiCase("cSettings", "CSETTINGS"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xe4", "\xc4")) << "no folding beyond ASCII";
  EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
  EXPECT_EQ(TrimControl(std::string_view("\t\r\n a b \x01\x20", 9)), "a b");
  EXPECT_EQ(TrimControl("\x7f"), "\x7f") << "DEL is above 32";
}

// Decoding is a single pass that leaves malformed escapes as they are. In %%41 the first percent
// sign has no two hex digits after it and stays, then %41 becomes A; %2541 gives %41, which is not
// decoded again.
TEST(PercentDecode, Escapes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a%20b", "a b"}, {"%41%4a%4A", "AJJ"}, {"%", "%"},       {"%4", "%4"},
      {"%4g", "%4g"},   {"%%41", "%A"},       {"100%", "100%"}, {"%2541", "%41"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
}

TEST(Occurrences, FindsOverlappingAndBoundedHits) {
  using Hits = std::vector<std::uint64_t>;
  // The # at position 3 ends the first hit and begins the second, so the search must advance by
  // one byte, not by the needle's length.
  EXPECT_EQ(FindAllOccurrences("#1!#1!#", "#1!#"), (Hits{0, 3}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa"), (Hits{0, 1, 2}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa", 2), (Hits{2}));
  EXPECT_EQ(FindAllOccurrences("aaaa", "aa", 9), Hits{});
  EXPECT_EQ(FindAllOccurrences("abc", ""), Hits{}) << "an empty needle finds nothing";
  const std::string withZero("x\0y\0y", 5);
  // The explicit lengths keep the zero bytes in both texts. Starting at 2 passes over the hit at
  // 1.
  EXPECT_EQ(FindOccurrence(withZero, std::string_view("\0y", 2), 2), 3u);
  EXPECT_EQ(FindOccurrence("abc", "c", 3), kNotFound);
  EXPECT_EQ(FindOccurrence("abc", "c", 4), kNotFound);
}

TEST(Occurrences, ReplaceAllNeverRescansReplacedText) {
  EXPECT_EQ(ReplaceAll("%5C%20", "%5C", "\\"), "\\%20");
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  // The new & joins the amp; behind it into another &amp;, which must survive.
  EXPECT_EQ(ReplaceAll("&amp;amp;", "&amp;", "&"), "&amp;");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(ByteReader, ShortReadsFailAndStayFailed) {
  ByteReader in(std::string_view("\x01\x00\x00\x80xyz", 7));
  std::int32_t value = 0;
  ASSERT_TRUE(in.ReadInt32(value));
  EXPECT_EQ(value, static_cast<std::int32_t>(0x80000001u));
  std::string out;
  EXPECT_FALSE(in.ReadBytes(4, out)) << "only three bytes remain";
  EXPECT_EQ(out, "") << "a failed read appends nothing";
  EXPECT_TRUE(in.failed());
  EXPECT_FALSE(in.ReadBytes(1, out)) << "the failure is sticky";
  EXPECT_EQ(in.remaining(), 3u);

  ByteReader at(std::string_view("\x34\x12\xff", 3));
  EXPECT_EQ(at.UnsignedAt(0, 2), 0x1234u);
  EXPECT_TRUE(at.ok());
  EXPECT_EQ(at.UnsignedAt(~std::uint64_t{0} - 1, 4), 0u) << "an offset near the top must not wrap";
  EXPECT_FALSE(at.ok());
}

}  // namespace
}  // namespace ebook
