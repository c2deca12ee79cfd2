#include "container/Inflate.h"

#include <gtest/gtest.h>

#include <string>

#include "TestBook.h"

namespace ebook {
namespace {

TEST(Inflate, ReportsHowMuchTheStreamTook) {
  const std::string stored = test::Deflate("content");
  std::size_t consumed = 0;
  EXPECT_EQ(Inflate(stored + "tail", &consumed), "content");
  EXPECT_EQ(consumed, stored.size());
}

TEST(Inflate, ContentBeyondTheLimitIsRefused) {
  const std::string stored = test::Deflate(std::string(3'000'000, '\0'));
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

}  // namespace
}  // namespace ebook
