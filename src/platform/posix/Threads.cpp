#include "platform/Threads.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace ebook {

namespace {

// The nice value of background threads (a thread's own on Linux).
constexpr int kBackgroundNice = 10;

}  // namespace

void LowerThisThreadPriority() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  if (errno == 0 && nice < kBackgroundNice)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
}

}  // namespace ebook
