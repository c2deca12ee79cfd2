#pragma once
// A flat button with its picture above its caption: no frame until the mouse
// is over it, sunk while pressed, its picture greyed while disabled. A click
// sends wxEVT_BUTTON. Also serves the side panel's bold "X" close buttons.

#include <wx/bitmap.h>
#include <wx/control.h>

namespace ebook {

class FlatButton : public wxControl {
 public:
  FlatButton(wxWindow* parent, wxWindowID id, const wxString& name);

  void SetGlyph(const wxBitmap& glyph);
  const wxBitmap& glyph() const { return glyph_; }
  void SetCaption(const wxString& caption);
  const wxString& caption() const { return caption_; }
  void SetCaptionColour(const wxColour& colour);
  const wxColour& captionColour() const { return captionColour_; }

  bool Enable(bool enable = true) override;
  // Sends the click as if the reader had clicked (tests, link commands).
  void Click();

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);

  wxBitmap glyph_;
  wxString caption_;
  wxColour captionColour_;
  bool hover_ = false;
  bool pressed_ = false;
};

}  // namespace ebook
