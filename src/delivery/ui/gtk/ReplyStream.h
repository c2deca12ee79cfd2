#pragma once
// A book scheme reply as the engine reads it: a GInputStream that hands over
// the reply's first bytes, then inflates the rest of the entry as the engine
// asks for more. Memory stays at a reader's few buffers whatever the entry's
// size and however many frames show it at once.

#include "delivery/PageRequest.h"

typedef struct _GInputStream GInputStream;

namespace ebook {

// A new stream (one reference, the caller's) that takes over the reply's
// bytes and reader. A damaged entry makes a read fail with the inflate
// error's text once the reading reaches the damage.
GInputStream* NewReplyStream(PageReply&& reply);

}  // namespace ebook
