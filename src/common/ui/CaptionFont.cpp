#include "common/ui/CaptionFont.h"

#include <wx/dcclient.h>
#include <wx/window.h>

namespace ebook {

wxFont CaptionFont(wxWindow* window) {
  wxFont font = window->GetFont();
  wxClientDC dc(window);
  // Half-point steps down to 6 points; below that text stops being readable,
  // and a wider caption is cut as it would be on any narrow button.
  for (double points = 8.0; points >= 6.0; points -= 0.5) {
    font.SetFractionalPointSize(points);
    dc.SetFont(font);
    if (dc.GetTextExtent("Contents").x <= kDefaultButtonWidth - 4) break;
  }
  return font;
}

}  // namespace ebook
