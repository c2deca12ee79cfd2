#include <gtest/gtest.h>

#include "common/HandOverLimit.h"

namespace ebook {
namespace {

using std::chrono::milliseconds;

TEST(HandOverLimit, AFewAtOnceThenOneASecond) {
  HandOverLimit limit;
  const auto start = HandOverLimit::Clock::now();
  const struct {
    int atMs;
    bool allowed;
  } cases[] = {
      {0, true},     {0, true},     {10, true},  // the burst
      {20, false},   {500, false},               // a flood gets nothing more
      {1020, true},  {1100, false},              // one earned a second
      {1100, false}, {9000, true},  {9000, true},
      {9000, true},  {9000, false},  // refilled to the burst
      {8000, false},                 // a clock that seems to go back earns nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(limit.Take(start + milliseconds(c.atMs)), c.allowed) << "at " << c.atMs << " ms";
}

}  // namespace
}  // namespace ebook
