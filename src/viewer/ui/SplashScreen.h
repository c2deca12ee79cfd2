#pragma once
// The splash window: the book's splash picture (entry "XSE0.ORVC"), without a
// border, above other windows, for the number of seconds in "XSEI.ORVC". It
// closes itself on the first tick of its timer.

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <string>

#include "container/EntryNames.h"

namespace ebook {

class BookImage;

// The timer interval for a splash time text: seconds x 1000 ms, 1 ms for 0 or
// less, capped where 32 bits end. Throws IntegerSyntaxError for a text that is not
// a whole number.
int SplashIntervalMs(const std::string& secondsText);

class SplashScreen : public wxFrame {
 public:
  // Runs SetUpFromSettings; an error there is reported and the window stays (no
  // picture, and without a running timer when the time could not be read).
  explicit SplashScreen(const BookImage& image);
  ~SplashScreen() override;

  // Sizes the window to its picture, centres it and shows it (start-up).
  void ShowCentred();

  // The splash never keeps the program running once the book's window has
  // closed (a splash whose time could not be read has no running timer).
  bool ShouldPreventAppExit() const override { return false; }

  const wxBitmap& picture() const { return picture_; }
  wxTimer& timer() { return closeTimer_; }

  // The splash window alive now, or null (tests).
  static SplashScreen* Current();

 private:
  void SetUpFromSettings(const BookImage& image);
  void OnCloseTick(wxTimerEvent& event);

  wxBitmap picture_;
  std::string seconds_;
  wxTimer closeTimer_;
};

}  // namespace ebook
