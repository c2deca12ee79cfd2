#include <wx/defs.h>

#include <algorithm>
#include <iterator>

#include "delivery/ui/PagePane.h"

namespace ebook {

namespace {

// Any other key with a name (the other function keys, say) stays the page's
// without a detour through the window.
constexpr int kOfferedKeys[] = {
    WXK_LEFT, WXK_RIGHT, WXK_HOME,       WXK_ESCAPE,          WXK_F3,
    WXK_F5,   WXK_F6,    WXK_NUMPAD_ADD, WXK_NUMPAD_SUBTRACT, WXK_NUMPAD0,
};

}  // namespace

bool IsOfferedKey(int code) {
  return std::find(std::begin(kOfferedKeys), std::end(kOfferedKeys), code) !=
         std::end(kOfferedKeys);
}

}  // namespace ebook
