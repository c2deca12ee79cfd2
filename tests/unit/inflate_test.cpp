/*
 * Round-trips content through test::Deflate and back, first in one shot with Inflate, then in
 * pieces with an Inflater. The one-shot call is the yardstick: whatever text or error it gives for
 * an input, the pieces must give too. Other cases pin down how many input bytes a stream takes and
 * how the output limit applies.
 */
#include "container/Inflate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "TestBook.h"

namespace ebook {
namespace {

TEST(Inflate, ReportsHowMuchTheStreamTook) {
  const std::string stored = test::Deflate("content");
  std::size_t consumed = 0;
  // Four bytes follow the stream, and the count must stop before them, so that a caller can go on
  // reading right behind it.
  EXPECT_EQ(Inflate(stored + "tail", &consumed), "content");
  EXPECT_EQ(consumed, stored.size());
}

TEST(Inflate, ContentBeyondTheLimitIsRefused) {
  const std::string stored = test::Deflate(std::string(3'000'000, '\0'));
  // The limit is inclusive: 3,000,000 bytes pass under a limit of 3,000,000, while the same stream
  // fails under 1,000,000.
  EXPECT_EQ(Inflate(stored, nullptr, 3'000'000).size(), 3'000'000u);
  try {
    Inflate(stored, nullptr, 1'000'000);
    FAIL() << "no error";
  } catch (const InflateError& e) {
    EXPECT_STREQ(e.what(), "insufficient memory");
  }
}

TEST(Inflate, LargeOutputGrowsTheBuffer) {
  const std::string big(5'000'000, 'q');
  EXPECT_EQ(Inflate(test::Deflate(big)), big);
}

// Content in pieces, put back together without the repeated overlap, is the
// content; each view holds at most a piece and the overlap; errors are the
// one-shot inflate's. One inflater serves entry after entry, also after an
// error.
TEST(Inflate, InPiecesYieldsTheSameBytesAndErrors) {
  std::string varied;
  for (int i = 0; varied.size() < 200000; ++i) varied += std::to_string(i * 7919 % 10007) + ' ';
  const std::string stored = test::Deflate(varied);
  std::string damaged = stored;
  damaged[damaged.size() / 2] ^= 0x55;
  const std::string inputs[] = {stored,
                                test::Deflate(""),
                                test::Deflate("x"),
                                stored.substr(0, stored.size() - 3),
                                damaged,
                                "",
                                stored + "trailing bytes",
                                test::Deflate(std::string(3'000'000, 'a'))};
  Inflater inflater;
  // With 1-byte pieces the overlap of 5 is longer than the piece. A piece of 1 << 20 (1,048,576)
  // holds the varied text whole, but not the 3,000,000 letters.
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
    for (const std::size_t overlap : {std::size_t{0}, std::size_t{5}}) {
      for (const std::string& input : inputs) {
        std::string whole, wholeError;
        try {
          whole = Inflate(input);
        } catch (const InflateError& e) {
          wholeError = e.what();
        }
        std::string joined, error;
        std::uint64_t expectedOffset = 0;
        bool viewsFit = true;
        try {
          inflater.InflateInPieces(
              input, piece, overlap, [&](std::string_view view, std::uint64_t offset) {
                viewsFit = viewsFit && view.size() <= piece + overlap && offset <= expectedOffset;
                // Drops what is already joined: with 7 bytes joined, a view at offset 2 loses its
                // first 5. An offset beyond expectedOffset would wrap the unsigned difference, and
                // substr would throw.
                joined.append(view.substr(expectedOffset - offset));
                expectedOffset = offset + view.size();
              });
        } catch (const InflateError& e) {
          error = e.what();
        }
        SCOPED_TRACE("piece " + std::to_string(piece) + ", overlap " + std::to_string(overlap) +
                     ", input of " + std::to_string(input.size()) + " bytes");
        EXPECT_EQ(error, wholeError);
        EXPECT_TRUE(viewsFit);
        // After an error only the messages are compared: joined may hold pieces delivered before
        // the failure, while whole stays empty.
        if (wholeError.empty()) {
          EXPECT_TRUE(joined == whole) << joined.size() << " bytes";
        }
      }
    }
  }
  // The limit counts the whole content, not a piece.
  EXPECT_THROW(inflater.InflateInPieces(
                   test::Deflate(std::string(5000, 'z')), 100, 0,
                   [](std::string_view, std::uint64_t) {}, 4000),
               InflateError);
}

}  // namespace
}  // namespace ebook
