/*
 * Decodes a book's BMP bytes into a wxBitmap. The header is checked by hand first, so oversized or
 * malformed sizes are refused before wxImage decodes anything; a failed check and a failed decode
 * raise the same exception.
 */
#include "viewer/ui/BookBitmap.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstdlib>

namespace ebook {

namespace {

// Joins bytes in file order, lowest first, whatever the machine's own order; callers must ensure
// that at + 3 is inside `b`.
std::uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

// The file header and the picture's size, checked before the decoder sees them.
bool HeaderIsSound(std::string_view b) {
  // 26 bytes are the 14-byte file header plus the smallest, 12-byte info header, and cover each
  // read below.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
  const std::uint32_t infoSize = Le32(b, 14);
  long width = 0, height = 0;
  if (infoSize == 12) {
    width = Le16(b, 18);
    height = Le16(b, 20);
  } else if (infoSize >= 40 && b.size() >= 30) {
    width = static_cast<std::int32_t>(Le32(b, 18));
    height = static_cast<std::int32_t>(Le32(b, 22));
  } else {
    return false;
  }
  // A negative height is legal and means rows stored from the top down, so only its magnitude is
  // limited.
  return width > 0 && width <= kMaxBitmapSide && height != 0 && std::labs(height) <= kMaxBitmapSide;
}

}  // namespace

wxBitmap BitmapFromBookBytes(std::string_view bytes, bool transparentBottomLeft) {
  if (bytes.empty()) return wxBitmap();
  if (!HeaderIsSound(bytes)) throw InvalidBitmapError();
  wxImage image;
  {
    wxLogNull quiet;  // the decoder's own complaints would open boxes of their own
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!image.LoadFile(stream, wxBITMAP_TYPE_BMP) || !image.IsOk()) throw InvalidBitmapError();
  }
  if (transparentBottomLeft) {
    // wxImage counts rows from the top, so the bottom row is height - 1. The mask applies to each
    // pixel of that colour, also inside the picture.
    const int y = image.GetHeight() - 1;
    image.SetMaskColour(image.GetRed(0, y), image.GetGreen(0, y), image.GetBlue(0, y));
  }
  return wxBitmap(image);
}

}  // namespace ebook
