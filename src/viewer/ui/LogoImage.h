#pragma once
// The toolbar's logo: a picture centred in its area (or stretched over it),
// with a hand pointer; a click sends wxEVT_BUTTON.

#include <wx/bitmap.h>
#include <wx/control.h>

namespace ebook {

class LogoImage : public wxControl {
 public:
  LogoImage(wxWindow* parent, wxWindowID id);

  void SetPicture(const wxBitmap& picture);
  const wxBitmap& picture() const { return picture_; }
  void SetStretch(bool stretch);
  bool stretch() const { return stretch_; }
  void Click();

 private:
  wxBitmap picture_;
  bool stretch_ = false;
};

}  // namespace ebook
