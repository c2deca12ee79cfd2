#pragma once
// The toolbar's logo: a picture centred in its area (or stretched over it),
// with a hand pointer; a click sends wxEVT_BUTTON. With an address to open
// it takes the keyboard focus, Enter or Space clicks it, and a screen reader
// reads it as a link named by the address; without one, as a picture.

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
  void SetAddress(const wxString& address);
  const wxString& address() const { return address_; }
  void Click();

  bool AcceptsFocus() const override { return !address_.empty(); }

 private:
  wxBitmap picture_;
  bool stretch_ = false;
  wxString address_;
};

}  // namespace ebook
