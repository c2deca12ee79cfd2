/*
 * Paints one bitmap in its client area and turns a released left button into a button event for
 * the parent to handle. The setters just store a value and ask for a repaint, so the paint handler
 * alone decides the placement.
 */
#include "viewer/ui/LogoImage.h"

#include <wx/dcclient.h>
#include <wx/image.h>

namespace ebook {

LogoImage::LogoImage(wxWindow* parent, wxWindowID id)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize,
                wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator, "logo") {
  SetCursor(wxCursor(wxCURSOR_HAND));
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!picture_.IsOk()) return;
    const wxSize area = GetClientSize();
    if (stretch_ && area.x > 0 && area.y > 0) {
      const wxImage scaled = picture_.ConvertToImage().Scale(area.x, area.y, wxIMAGE_QUALITY_HIGH);
      dc.DrawBitmap(wxBitmap(scaled), 0, 0, true);
    } else {
      // A 32 pixel picture in a 48 pixel area starts at 8; in a 20 pixel area it starts at -6 and
      // loses both edges.
      dc.DrawBitmap(picture_, (area.x - picture_.GetWidth()) / 2,
                    (area.y - picture_.GetHeight()) / 2, true);
    }
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { Click(); });
}

void LogoImage::SetPicture(const wxBitmap& picture) {
  picture_ = picture;
  Refresh();
}

void LogoImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Refresh();
}

void LogoImage::Click() {
  wxCommandEvent event(wxEVT_BUTTON, GetId());
  event.SetEventObject(this);
  ProcessWindowEvent(event);
}

}  // namespace ebook
