#pragma once
// Pictures the book carries (splash, logo, toolbar buttons): Windows bitmap
// files, read from memory.

#include <wx/bitmap.h>

#include <stdexcept>
#include <string_view>

namespace ebook {

// Raised for bytes that are not a bitmap this viewer can show.
class InvalidBitmapError : public std::runtime_error {
 public:
  InvalidBitmapError() : std::runtime_error("Bitmap image is not valid") {}
};

// Sides beyond this are refused before anything is allocated for them.
inline constexpr int kMaxBitmapSide = 16384;

// The picture in `bytes`, which must start with "BM". With
// `transparentBottomLeft`, the colour of the bottom-left pixel is see-through.
// Empty bytes give an empty (invalid, 0 x 0) bitmap. Throws InvalidBitmapError.
wxBitmap BitmapFromBookBytes(std::string_view bytes, bool transparentBottomLeft);

}  // namespace ebook
