#pragma once
// How much of the book's own pictures (splash, logo, toolbar buttons) the
// viewer decodes: each costs about four bytes a pixel once decoded, so a few
// small entries of huge 1-bit bitmaps could take gigabytes. The pictures are
// taken in the order they are shown (splash, logo, buttons 1 to 10), each
// while its pixels and those taken before it stay within one total; one that
// would go beyond it is not decoded (the splash is skipped, a logo or button
// keeps its built-in picture) and later, smaller ones may still fit.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

class BookImage;

inline constexpr std::uint64_t kMaxBookPicturePixels = 64'000'000;

// Bytes of a bitmap file that BitmapPixels needs to see.
inline constexpr std::size_t kBitmapHeaderBytes = 26;

// Width times height as a bitmap file's header states them (either of the
// two header forms); 0 when `header` does not start one.
std::uint64_t BitmapPixels(std::string_view header);

struct BookPicture {
  std::string entry;    // its entry name (kSplashPictureEntry, ...)
  std::string caption;  // how a message names it: "splash", "logo", "button 3"
  std::uint64_t pixels = 0;
};

// The pictures of `pictures` (in showing order) that stay beyond the total:
// those not to decode.
std::vector<BookPicture> PicturesBeyondTotal(const std::vector<BookPicture>& pictures,
                                             std::uint64_t total = kMaxBookPicturePixels);

// The book's pictures that are shown, with their sizes, in showing order;
// the logo only when `bookLogo` (the settings show the book's own). Only
// each entry's header is inflated.
std::vector<BookPicture> BookPicturesOf(const BookImage& image, bool bookLogo);

// True when `entry` is among `pictures`.
bool IsLeftOut(const std::vector<BookPicture>& pictures, std::string_view entry);

// The one message that names the pictures left out ("" when none).
std::string PicturesLeftOutMessage(const std::vector<BookPicture>& leftOut);

}  // namespace ebook
