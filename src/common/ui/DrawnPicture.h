#pragma once
// The viewer's own small pictures are drawn, not stored: each on a key colour
// that its bottom-left pixel carries and that is transparent, as for the
// book's own pictures.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>

#include <functional>

namespace ebook {

namespace picture_colours {
inline const wxColour kOutline(40, 40, 40);
inline const wxColour kBlue(30, 90, 190);
inline const wxColour kGreen(30, 140, 60);
inline const wxColour kRed(200, 30, 30);
inline const wxColour kPaper(250, 250, 245);
inline const wxColour kGold(220, 170, 40);
}  // namespace picture_colours

// A `size` x `size` picture painted by `paint` over the key colour.
wxBitmap DrawPicture(int size, const std::function<void(wxDC&)>& paint);

// Sets the brush to `fill` and the pen to `line`.
void SetFill(wxDC& dc, const wxColour& fill, const wxColour& line = picture_colours::kOutline);

}  // namespace ebook
