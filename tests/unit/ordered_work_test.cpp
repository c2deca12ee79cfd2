#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/OrderedWork.h"

namespace ebook {
namespace {

// Items finish out of order (later items are quicker), yet arrive in order,
// and no worker runs further ahead of the receiver than the window allows.
TEST(OrderedWork, ReceivesInItemOrderWithinTheWindow) {
  const struct {
    std::size_t count, window, threads;
  } cases[] = {{0, 4, 2}, {1, 1, 1}, {200, 1, 3}, {200, 3, 4}, {500, 64, 2}, {300, 1024, 0}};
  for (const auto& c : cases) {
    std::atomic<std::size_t> received{0};
    std::atomic<std::size_t> furthestAhead{0};
    std::vector<std::size_t> order;
    OrderedOptions options;
    options.window = c.window;
    options.threads = c.threads;
    const auto end = RunOrdered<std::string>(
        c.count, options,
        [&] {
          return [&](std::size_t i) {
            const std::size_t ahead = i + 1 - received.load();
            std::size_t seen = furthestAhead.load();
            while (ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead)) {
            }
            if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            return std::to_string(i);
          };
        },
        [&](std::size_t i, std::string&& text) {
          EXPECT_EQ(text, std::to_string(i));
          order.push_back(i);
          received = i + 1;
          return true;
        });
    EXPECT_EQ(end, OrderedEnd::kAll) << c.count;
    ASSERT_EQ(order.size(), c.count);
    for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], i);
    EXPECT_LE(furthestAhead.load(), c.window) << c.count << " items, window " << c.window;
  }
}

TEST(OrderedWork, EndsWhereTheReceiverOrAFailureOrACancelSaysSo) {
  OrderedOptions options;
  options.window = 8;
  std::vector<std::size_t> got;
  auto produce = [] {
    return [](std::size_t i) {
      if (i == 50) throw std::runtime_error("item 50");
      return i;
    };
  };
  // The receiver stops.
  EXPECT_EQ(RunOrdered<std::size_t>(100, options, produce,
                                    [&](std::size_t i, std::size_t&&) {
                                      got.push_back(i);
                                      return i < 9;
                                    }),
            OrderedEnd::kStopped);
  EXPECT_EQ(got.size(), 10u);
  // A producer's exception arrives at its own item, after every earlier one.
  got.clear();
  try {
    RunOrdered<std::size_t>(100, options, produce, [&](std::size_t i, std::size_t&&) {
      got.push_back(i);
      return true;
    });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "item 50");
  }
  EXPECT_EQ(got.size(), 50u);
  // A worker that cannot be set up fails the items it takes, not the caller's wait.
  EXPECT_THROW(RunOrdered<int>(
                   10, options,
                   []() -> std::function<int(std::size_t)> { throw std::runtime_error("setup"); },
                   [](std::size_t, int&&) { return true; }),
               std::runtime_error);
  // A cancel from the receiver (or any thread) is seen before the next item.
  std::atomic<bool> cancel{false};
  options.cancel = &cancel;
  got.clear();
  EXPECT_EQ(RunOrdered<std::size_t>(100, options, produce,
                                    [&](std::size_t i, std::size_t&&) {
                                      got.push_back(i);
                                      if (i == 3) cancel = true;
                                      return true;
                                    }),
            OrderedEnd::kCancelled);
  EXPECT_EQ(got.size(), 4u);
}

}  // namespace
}  // namespace ebook
