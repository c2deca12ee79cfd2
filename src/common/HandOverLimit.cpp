/*
 * A token bucket: elapsed time refills a fractional count up to kBurst, and each granted hand-over
 * takes one whole unit.
 */
#include "common/HandOverLimit.h"

#include <algorithm>

namespace ebook {

bool HandOverLimit::Take(Clock::time_point now) {
  if (now > updated_) {
    const double earned =
        std::chrono::duration<double>(now - updated_) / std::chrono::duration<double>(kRefill);
    left_ = std::min<double>(kBurst, left_ + earned);
  }
  updated_ = std::max(updated_, now);
  if (left_ < 1) return false;
  left_ -= 1;
  return true;
}

}  // namespace ebook
