/*
 * Checks little-endian reads from a bounded byte view, and that a read past its end fails without
 * consuming bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ByteReader.h"

namespace ebook {
namespace {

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
  // The offset 2^64-2 plus 4 would wrap to 2, inside the three bytes, so a bounds check on that
  // sum would pass.
  EXPECT_EQ(at.UnsignedAt(~std::uint64_t{0} - 1, 4), 0u) << "an offset near the top must not wrap";
  EXPECT_FALSE(at.ok());
}

}  // namespace
}  // namespace ebook
