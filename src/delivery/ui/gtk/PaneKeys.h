#pragma once
// GTK's key events in the pane's words (PaneKey), for the window's shortcuts.

#include "delivery/ui/PagePane.h"

typedef struct _GdkEventKey GdkEventKey;

namespace ebook {

// The key of `event` numbered as wxWidgets numbers it; code 0 for keys no
// shortcut uses.
PaneKey PaneKeyOf(const GdkEventKey* event);

}  // namespace ebook
