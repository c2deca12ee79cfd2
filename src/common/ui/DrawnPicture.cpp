/*
 * Paints small square pictures through a caller's function and makes the key colour transparent.
 */
#include "common/ui/DrawnPicture.h"

#include <wx/dcmemory.h>

namespace ebook {

namespace {

const wxColour kKey(255, 0, 255);

}  // namespace

wxBitmap DrawPicture(int size, const std::function<void(wxDC&)>& paint) {
  wxBitmap bitmap(size, size, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kKey));
    dc.Clear();
    paint(dc);
    // The key colour must stand in the bottom-left pixel.
    dc.SetPen(wxPen(kKey));
    dc.DrawPoint(0, size - 1);
  }
  // The block above ends the memory DC first, so no DC still holds the bitmap the mask is made
  // from.
  bitmap.SetMask(new wxMask(bitmap, kKey));
  return bitmap;
}

void SetFill(wxDC& dc, const wxColour& fill, const wxColour& line) {
  dc.SetBrush(wxBrush(fill));
  dc.SetPen(wxPen(line));
}

}  // namespace ebook
