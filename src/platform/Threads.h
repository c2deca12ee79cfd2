#pragma once
// Thread scheduling the standard library has no words for.

namespace ebook {

// Lets the calling thread give way to the program's other threads and to the
// display server (background work such as the search's workers, so that a
// repaint never waits behind them). Never raises a priority.
void LowerThisThreadPriority();

}  // namespace ebook
