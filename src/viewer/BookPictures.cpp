#include "viewer/BookPictures.h"

#include <cstdlib>

#include "container/BookImage.h"
#include "container/EntryNames.h"
#include "container/EntryReader.h"

namespace ebook {

namespace {

std::uint32_t Le32(std::string_view b, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(b[at + i]);
  return value;
}

std::uint32_t Le16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

}  // namespace

std::uint64_t BitmapPixels(std::string_view b) {
  if (b.size() < kBitmapHeaderBytes || b[0] != 'B' || b[1] != 'M') return 0;
  const std::uint32_t infoSize = Le32(b, 14);
  if (infoSize == 12) return static_cast<std::uint64_t>(Le16(b, 18)) * Le16(b, 20);
  if (infoSize < 40) return 0;
  const auto width = static_cast<std::int32_t>(Le32(b, 18));
  const auto height = static_cast<std::int32_t>(Le32(b, 22));
  if (width <= 0 || height == 0) return 0;
  return static_cast<std::uint64_t>(width) *
         static_cast<std::uint64_t>(std::llabs(static_cast<long long>(height)));
}

std::vector<BookPicture> PicturesBeyondTotal(const std::vector<BookPicture>& pictures,
                                             std::uint64_t total) {
  std::vector<BookPicture> out;
  std::uint64_t taken = 0;
  for (const BookPicture& p : pictures) {
    if (p.pixels <= total - taken)
      taken += p.pixels;
    else
      out.push_back(p);
  }
  return out;
}

std::vector<BookPicture> BookPicturesOf(const BookImage& image, bool bookLogo) {
  std::vector<BookPicture> out;
  auto add = [&](const std::string& entry, std::string caption) {
    std::string header;
    try {
      if (auto reader = EntryReader::Open(image, entry))
        reader->ReadInto(header, kBitmapHeaderBytes);
    } catch (const InflateError&) {
      return;  // its decoding reports the damage
    }
    if (!header.empty()) out.push_back({entry, std::move(caption), BitmapPixels(header)});
  };
  add(kSplashPictureEntry, "splash");
  if (bookLogo) add(kLogoEntry, "logo");
  for (int number = 1; number <= 10; ++number)
    add(ButtonPictureEntry(number), "button " + std::to_string(number));
  return out;
}

bool IsLeftOut(const std::vector<BookPicture>& pictures, std::string_view entry) {
  for (const BookPicture& p : pictures)
    if (p.entry == entry) return true;
  return false;
}

std::string PicturesLeftOutMessage(const std::vector<BookPicture>& leftOut) {
  if (leftOut.empty()) return {};
  std::string names;
  for (const BookPicture& p : leftOut) names += (names.empty() ? "" : ", ") + p.caption;
  return "These pictures of the book are too large to show together and are left out: " + names +
         ".";
}

}  // namespace ebook
