#include "delivery/InputFilter.h"

namespace ebook {

bool InputFilter::Swallows(const PaneInput& input) const {
  if (!on_) return false;
  switch (input.kind) {
    case PaneInputKind::kButtonPress:
      return input.button == 3;
    case PaneInputKind::kContextMenu:
      return true;
    case PaneInputKind::kKeyPress:
      // Ctrl with Alt still counts: that is a Ctrl key press, not a system key.
      return input.ctrlHeld;
    case PaneInputKind::kButtonRelease:
    case PaneInputKind::kKeyRelease:
    case PaneInputKind::kScroll:
      return false;
  }
  return false;
}

}  // namespace ebook
