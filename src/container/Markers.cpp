// The only place the marker texts stand in the program. Each is followed by a
// zero byte, so neither forms a start or end key of an entry. Other files see
// them through `extern` declarations and cannot fold them into instructions.
#include "container/BookImage.h"

namespace ebook {
extern const char kStartMarker[] = "#1!#";
extern const char kEndMarker[] = "!2!#";
}  // namespace ebook
