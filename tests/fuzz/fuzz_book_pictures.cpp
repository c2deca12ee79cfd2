// The sizes of a book's own pictures, read from the bitmaps' headers in
// arbitrary bytes: never a crash, and what is taken stays within the total.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "container/BookImage.h"
#include "viewer/BookPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ebook;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The bytes as one header, and as a book whose entries hold headers.
  const std::uint64_t pixels = BitmapPixels(bytes);
  if (pixels > 0x7FFFFFFFull * 0x7FFFFFFFull) std::abort();
  const BookImage image(bytes);
  const auto pictures = BookPicturesOf(image, size % 2 == 0);
  const auto leftOut = PicturesBeyondTotal(pictures);
  std::uint64_t taken = 0;
  for (const BookPicture& p : pictures)
    if (!IsLeftOut(leftOut, p.entry)) taken += p.pixels;
  if (taken > kMaxBookPicturePixels || leftOut.size() > pictures.size()) std::abort();
  if (leftOut.empty() != PicturesLeftOutMessage(leftOut).empty()) std::abort();
  return 0;
}
