#include "viewer/ui/SplashScreen.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <climits>
#include <cstdint>

#include "common/AsciiText.h"
#include "common/ui/UserMessages.h"
#include "container/BookImage.h"
#include "settings/ColourText.h"
#include "settings/IniText.h"
#include "viewer/BookPictures.h"
#include "viewer/ui/BookBitmap.h"

namespace ebook {

namespace {
SplashScreen* g_current = nullptr;
}

// For example, "3" gives 3000 and "0" gives 1, while "3000000" would be 3,000,000,000 and is
// capped at INT_MAX.
int SplashIntervalMs(const std::string& secondsText) {
  const auto seconds = ParseInteger(secondsText);
  if (!seconds) throw IntegerSyntaxError(secondsText);
  // Multiplied in 64 bits, so that the cap is tested before anything can overflow an int.
  const std::int64_t ms = static_cast<std::int64_t>(*seconds) * 1000;
  if (ms <= 0) return 1;
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

SplashScreen::SplashScreen(const BookImage& image)
    : wxFrame(nullptr, wxID_ANY, "SplashScreen", wxDefaultPosition, wxSize(105, 35),
              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR),
      closeTimer_(this) {
  g_current = this;
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  Bind(wxEVT_TIMER, &SplashScreen::OnCloseTick, this);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    if (picture_.IsOk()) dc.DrawBitmap(picture_, 0, 0, false);
  });
  Guarded([&] { SetUpFromSettings(image); });
}

SplashScreen::~SplashScreen() {
  closeTimer_.Stop();
  // Tested first, so that a splash created later keeps its place as the current one.
  if (g_current == this) g_current = nullptr;
}

SplashScreen* SplashScreen::Current() { return g_current; }

void SplashScreen::SetUpFromSettings(const BookImage& image) {
  // The book image is already in memory; reading the executable again would
  // only cost time.
  // The splash is the first of the book's pictures: skipped when it alone is
  // beyond their total (the main window names it).
  std::string pictureBytes;
  if (!IsLeftOut(PicturesBeyondTotal(BookPicturesOf(image, false)), kSplashPictureEntry))
    image.GetEntry(kSplashPictureEntry, pictureBytes);
  image.GetEntry(kSplashTimeEntry, seconds_);
  closeTimer_.Start(SplashIntervalMs(std::string(TrimControl(seconds_))));
  picture_ = BitmapFromBookBytes(pictureBytes, false);
}

void SplashScreen::ShowCentred() {
  const wxSize size = picture_.IsOk() ? picture_.GetSize() : wxSize(0, 0);
  // A window of no size cannot be shown; it still lives until its timer ends it.
  if (size.x <= 0 || size.y <= 0) return;
  SetClientSize(size);
  SetSize(size);
  CentreOnScreen();
  Show();
  // Paints at once, without waiting for the event loop.
  Update();
}

void SplashScreen::OnCloseTick(wxTimerEvent&) {
  closeTimer_.Stop();
  Hide();
  // Cleared here already, since Destroy may delete a frame only later, when the event loop is
  // idle.
  if (g_current == this) g_current = nullptr;
  Destroy();
}

}  // namespace ebook
