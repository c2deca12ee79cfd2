#pragma once
// How often the viewer hands something to the desktop for its pages (a
// command link's "OPEN#", a web address, a new window): a few at once, then
// one a second. A page looping over window.open() or "OPEN#" must not start
// program after program; a reader's clicks come far slower than that.

#include <chrono>

namespace ebook {

class HandOverLimit {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kBurst = 3;
  static constexpr std::chrono::milliseconds kRefill{1000};

  // True when a hand-over may go ahead at `now`; it then counts.
  bool Take(Clock::time_point now = Clock::now());

 private:
  // Hand-overs left, and when the count was last brought up to date.
  double left_ = kBurst;
  Clock::time_point updated_{};
};

}  // namespace ebook
