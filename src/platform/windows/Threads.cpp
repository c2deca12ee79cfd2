/*
 * Lowers the calling thread to below-normal priority, and never raises it.
 */
#include "platform/Threads.h"

#include <windows.h>

namespace ebook {

void LowerThisThreadPriority() {
  const HANDLE self = ::GetCurrentThread();
  const int now = ::GetThreadPriority(self);
  // The error value is a large positive number, so the comparison alone would let it through.
  if (now != THREAD_PRIORITY_ERROR_RETURN && now > THREAD_PRIORITY_BELOW_NORMAL)
    ::SetThreadPriority(self, THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace ebook
