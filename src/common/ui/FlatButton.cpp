/*
 * Draws a button by hand on a bare wxControl and turns mouse and key input into wxEVT_BUTTON. The
 * handlers bound in the constructor only change the hover and pressed flags and ask for a repaint;
 * OnPaint then derives the frame, the sunken shift and the colours from those flags and the
 * enabled state. A mouse release inside the button and the accepted keys both end in Click().
 * Whatever changes the caption, spoken name or tooltip also runs Describe(), so the accessible
 * object keeps up with them.
 */
#include "common/ui/FlatButton.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "common/ui/Accessible.h"

namespace ebook {

FlatButton::FlatButton(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize,
                wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator, name) {
  // wxAutoBufferedPaintDC needs this style: OnPaint fills the whole background itself, and a
  // separate erase would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &FlatButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &FlatButton::OnLeftDown, this);
  // The second press of a quick pair arrives as a double click, not as a left-down; without this
  // line that press would be lost.
  Bind(wxEVT_LEFT_DCLICK, &FlatButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &FlatButton::OnLeftUp, this);
  Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) {
    hover_ = true;
    Refresh();
  });
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
    hover_ = false;
    Refresh();
  });
  // wx requires a window that captures the mouse to handle losing it. No left-up will follow, so
  // the press is dropped here without a click.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    pressed_ = false;
    Refresh();
  });
  // Ahead of the window's own use of Enter (the default button, on Windows).
  Bind(wxEVT_CHAR_HOOK, &FlatButton::OnCharHook, this);
  // The focus frame comes and goes with the focus.
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    Refresh();
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    Refresh();
  });
  Describe();
}

void FlatButton::SetGlyph(const wxBitmap& glyph) {
  glyph_ = glyph;
  Refresh();
}

void FlatButton::SetCaption(const wxString& caption) {
  caption_ = caption;
  SetLabel(caption);
  Describe();
  Refresh();
}

void FlatButton::SetSpokenName(const wxString& name) {
  spokenName_ = name;
  Describe();
}

// Falls back to the caption trimmed at both ends, so a caption padded with spaces is not read with
// them.
wxString FlatButton::spokenName() const {
  if (!spokenName_.empty()) return spokenName_;
  wxString name = caption_;
  return name.Trim(true).Trim(false);
}

// The base call comes first because Describe() reads the tip back through GetToolTipText().
void FlatButton::DoSetToolTipText(const wxString& tip) {
  wxControl::DoSetToolTipText(tip);
  Describe();
}

void FlatButton::DoSetToolTip(wxToolTip* tip) {
  wxControl::DoSetToolTip(tip);
  Describe();
}

void FlatButton::Describe() {
  DescribeForAccessibility(*this, AccessibleRole::kPushButton, spokenName(), GetToolTipText());
}

void FlatButton::SetCaptionColour(const wxColour& colour) {
  captionColour_ = colour;
  Refresh();
}

bool FlatButton::Enable(bool enable) {
  const bool changed = wxControl::Enable(enable);
  Refresh();
  return changed;
}

void FlatButton::Click() {
  wxCommandEvent event(wxEVT_BUTTON, GetId());
  event.SetEventObject(this);
  ProcessWindowEvent(event);
}

// Leaves 8 pixels around the content each way. A 24 x 24 glyph over 40 x 13 text gives 48 x 45.
// The 2 pixel gap that OnPaint puts between them comes out of that margin.
wxSize FlatButton::DoGetBestSize() const {
  wxClientDC dc(const_cast<FlatButton*>(this));
  dc.SetFont(GetFont());
  const wxSize text = caption_.empty() ? wxSize(0, 0) : dc.GetTextExtent(caption_);
  const int w = std::max(glyph_.IsOk() ? glyph_.GetWidth() : 0, text.x) + 8;
  const int h = (glyph_.IsOk() ? glyph_.GetHeight() : 0) + text.y + 8;
  return wxSize(w, h);
}

void FlatButton::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  wxColour back = GetBackgroundColour();
  if (!back.IsOk()) back = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  dc.SetBackground(wxBrush(back));
  dc.Clear();

  // Sunk only while the pointer is over the button; a press dragged outside shows the raised frame
  // again, matching OnLeftUp, which sends no click there.
  const bool down = pressed_ && hover_;
  if (IsEnabled() && (hover_ || pressed_)) {
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    dc.SetPen(wxPen(down ? dark : light));
    dc.DrawLine(0, 0, size.x - 1, 0);
    dc.DrawLine(0, 0, 0, size.y - 1);
    dc.SetPen(wxPen(down ? light : dark));
    // DrawLine leaves out its end point, so these two lines run one pixel further to fill the
    // bottom right corner.
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
  }

  dc.SetFont(GetFont());
  const wxSize text = caption_.empty() ? wxSize(0, 0) : dc.GetTextExtent(caption_);
  const int glyphH = glyph_.IsOk() ? glyph_.GetHeight() : 0;
  const int gap = (glyphH > 0 && text.y > 0) ? 2 : 0;
  const int offset = down ? 1 : 0;
  // Centres glyph, gap and text as one block: at height 45 with a 24 glyph and 13 text, y is (45 -
  // 24 - 2 - 13) / 2 = 3, or 4 while sunk.
  int y = (size.y - glyphH - gap - text.y) / 2 + offset;
  if (glyph_.IsOk()) {
    const wxBitmap shown = IsEnabled() ? glyph_ : glyph_.ConvertToDisabled();
    dc.DrawBitmap(shown, (size.x - glyph_.GetWidth()) / 2 + offset, y, true);
    y += glyphH + gap;
  }
  if (!caption_.empty()) {
    wxColour fore = captionColour_.IsOk() ? captionColour_ : GetForegroundColour();
    if (!IsEnabled()) fore = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    dc.SetTextForeground(fore);
    dc.DrawText(caption_, (size.x - text.x) / 2 + offset, y);
  }
  if (HasFocus() && size.x > 4 && size.y > 4)
    wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(size).Deflate(2));
}

void FlatButton::OnLeftDown(wxMouseEvent&) {
  if (!IsEnabled()) return;
  pressed_ = true;
  // With the mouse captured, the release reaches OnLeftUp even when it happens outside the button.
  if (!HasCapture()) CaptureMouse();
  Refresh();
}

void FlatButton::OnLeftUp(wxMouseEvent& event) {
  if (HasCapture()) ReleaseMouse();
  const bool wasPressed = pressed_;
  pressed_ = false;
  Refresh();
  // Click() stays last, with the capture released and the flag cleared, since its handler may open
  // a modal box or destroy the button.
  if (wasPressed && IsEnabled() && wxRect(GetClientSize()).Contains(event.GetPosition())) Click();
}

void FlatButton::OnCharHook(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  const bool press = code == WXK_RETURN || code == WXK_NUMPAD_ENTER || code == WXK_SPACE;
  // Skipped keys, such as Tab or Enter with a modifier, go on to the usual key handling.
  if (!press || event.HasAnyModifiers() || !IsEnabled()) {
    event.Skip();
    return;
  }
  Click();
}

}  // namespace ebook
