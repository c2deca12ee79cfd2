#include "viewer/ui/LogoImage.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/renderer.h>

#include "common/ui/Accessible.h"

namespace ebook {

LogoImage::LogoImage(wxWindow* parent, wxWindowID id)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize,
                wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator, "logo") {
  SetCursor(wxCursor(wxCURSOR_HAND));
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!picture_.IsOk()) return;
    const wxSize area = GetClientSize();
    if (stretch_ && area.x > 0 && area.y > 0) {
      const wxImage scaled = picture_.ConvertToImage().Scale(area.x, area.y, wxIMAGE_QUALITY_HIGH);
      dc.DrawBitmap(wxBitmap(scaled), 0, 0, true);
    } else {
      dc.DrawBitmap(picture_, (area.x - picture_.GetWidth()) / 2,
                    (area.y - picture_.GetHeight()) / 2, true);
    }
    if (HasFocus() && area.x > 4 && area.y > 4)
      wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(area).Deflate(2));
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { Click(); });
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if ((code == WXK_RETURN || code == WXK_NUMPAD_ENTER || code == WXK_SPACE) &&
        !event.HasAnyModifiers())
      Click();
    else
      event.Skip();
  });
  const auto showFocus = [this](wxFocusEvent& event) {
    event.Skip();
    Refresh();
  };
  Bind(wxEVT_SET_FOCUS, showFocus);
  Bind(wxEVT_KILL_FOCUS, showFocus);
  SetAddress("");
}

void LogoImage::SetPicture(const wxBitmap& picture) {
  picture_ = picture;
  Refresh();
}

void LogoImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Refresh();
}

void LogoImage::SetAddress(const wxString& address) {
  address_ = address;
  if (address_.empty())
    DescribeForAccessibility(*this, AccessibleRole::kPicture, "", "");
  else
    DescribeForAccessibility(*this, AccessibleRole::kLink, address_, "");
}

void LogoImage::Click() {
  wxCommandEvent event(wxEVT_BUTTON, GetId());
  event.SetEventObject(this);
  ProcessWindowEvent(event);
}

}  // namespace ebook
