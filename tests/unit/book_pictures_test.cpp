// The total the book's own pictures are decoded within: sizes read from the
// headers alone, pictures taken in showing order, the rest named once.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TestBook.h"
#include "container/BookImage.h"
#include "container/EntryNames.h"
#include "viewer/BookPictures.h"

namespace ebook {
namespace {

// Builds bitmap headers in memory, with no pixel rows behind them, and checks how many pixels are
// read from each. Hand-made picture lists then show which pictures fall outside a given total. The
// last test joins these steps: a book image is assembled from such headers, its pictures are
// listed and held against the default total, and the ones left out are looked up by entry and
// named in a message.
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  // Low byte first, as bitmap headers store numbers; the string must already reach to at + 3.
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// A bitmap file's header of the 40-byte form (the rows are not needed).
std::string Header(std::int32_t width, std::int32_t height) {
  std::string s(54, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<std::uint32_t>(width));
  // The cast keeps the sign bits, so -30 is stored as 0xFFFFFFE2 and must be read back as signed
  // to give 30 rows.
  Put32(s, 22, static_cast<std::uint32_t>(height));
  return s;
}

TEST(BookPictures, PixelsFromEitherHeaderForm) {
  std::string core(26, '\0');
  core[0] = 'B';
  core[1] = 'M';
  // This form holds 16-bit sides at 18 and 20, so the whole header ends at byte 26.
  core[14] = 12;
  core[18] = 0x00, core[19] = 0x01;  // 256
  core[20] = 0x10;                   // 16
  const struct {
    const char* name;
    std::string header;
    std::uint64_t pixels;
  } cases[] = {
      {"the 40-byte form", Header(640, 480), 640u * 480u},
      {"rows from the top (negative height)", Header(100, -30), 3000},
      {"the largest side both ways", Header(16384, 16384), 16384ull * 16384ull},
      {"sides past 32 bits' worth of pixels", Header(0x7FFFFFFF, 0x7FFFFFFF),
       0x7FFFFFFFull * 0x7FFFFFFFull},
      {"the 12-byte form", core, 256 * 16},
      {"no width", Header(0, 10), 0},
      {"not a bitmap", "GIF89a" + std::string(40, '\0'), 0},
      {"cut short", Header(10, 10).substr(0, 20), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(BitmapPixels(c.header), c.pixels) << c.name;
}

TEST(BookPictures, TakenInShowingOrderWithinTheTotal) {
  const std::vector<BookPicture> pictures = {
      {"S", "splash", 30}, {"L", "logo", 50}, {"B1", "button 1", 20}, {"B2", "button 2", 1}};
  const struct {
    const char* name;
    std::uint64_t total;
    std::vector<std::string> leftOut;
  } cases[] = {
      {"everything fits", 101, {}},
      {"up to the total exactly", 100, {"B2"}},
      {"a big one gives way, smaller later ones fit", 60, {"L"}},
      {"the first alone is too big", 10, {"S", "L", "B1"}},
      {"nothing fits", 0, {"S", "L", "B1", "B2"}},
  };
  // With a total of 60, S takes 30, L would make 80 and is passed over, then B1 and B2 bring the
  // sum to 51.
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const BookPicture& p : PicturesBeyondTotal(pictures, c.total)) names.push_back(p.entry);
    EXPECT_EQ(names, c.leftOut) << c.name;
  }
}

// Ten buttons and a logo of 16384 x 16384 (360 KB of entries) would decode
// to gigabytes: every one of them is left out and named in one message.
TEST(BookPictures, HugePicturesOfABookAreLeftOutAndNamed) {
  std::vector<std::pair<std::string, std::string>> entries = {
      {kSplashPictureEntry, Header(400, 300)},
      {kLogoEntry, Header(16384, 16384)},
  };
  for (int n = 1; n <= 10; ++n)
    entries.emplace_back(ButtonPictureEntry(n), n == 2 ? Header(48, 45) : Header(16384, 16384));
  const BookImage image(test::MakeImage(entries));

  const auto leftOut = PicturesBeyondTotal(BookPicturesOf(image, true));
  // The logo and nine buttons; the small splash and button 2 still fit.
  ASSERT_EQ(leftOut.size(), 10u);
  EXPECT_FALSE(IsLeftOut(leftOut, kSplashPictureEntry));
  EXPECT_TRUE(IsLeftOut(leftOut, kLogoEntry));
  EXPECT_FALSE(IsLeftOut(leftOut, ButtonPictureEntry(2)));
  EXPECT_TRUE(IsLeftOut(leftOut, ButtonPictureEntry(10)));
  const std::string message = PicturesLeftOutMessage(leftOut);
  // Button 2 is missing between its neighbours because it was kept.
  EXPECT_NE(message.find("logo, button 1, button 3"), std::string::npos) << message;
  EXPECT_NE(message.find("button 10."), std::string::npos) << message;

  // The splash and ten buttons remain.
  EXPECT_EQ(BookPicturesOf(image, false).size(), 11u) << "no logo unless the book shows its own";
  EXPECT_EQ(PicturesLeftOutMessage({}), "");
}

}  // namespace
}  // namespace ebook
