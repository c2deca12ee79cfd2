#pragma once
// A flat button with its picture above its caption: no frame until the mouse
// is over it, sunk while pressed, its picture greyed while disabled. A click
// sends wxEVT_BUTTON. Also serves the side panel's bold "X" close buttons.
// It takes the keyboard focus (a focus frame shows it), Enter or Space
// presses it, and a screen reader reads it as a push button named by its
// caption (or the name given for it) with its tooltip as its description.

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

  // The name a screen reader reads instead of the caption (a caption may be
  // empty or a sign such as "X"); empty for the caption.
  void SetSpokenName(const wxString& name);
  wxString spokenName() const;

  bool Enable(bool enable = true) override;
  bool AcceptsFocus() const override { return true; }
  // Sends the click as if the reader had clicked (tests, link commands).
  void Click();

 protected:
  wxSize DoGetBestSize() const override;
  void DoSetToolTipText(const wxString& tip) override;
  void DoSetToolTip(wxToolTip* tip) override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void Describe();

  wxBitmap glyph_;
  wxString caption_;
  wxString spokenName_;
  wxColour captionColour_;
  bool hover_ = false;
  bool pressed_ = false;
};

}  // namespace ebook
