#pragma once
// The window's captions were laid out for an 8-point desktop font narrower
// than the usual default here: with that default, "Contents" overflows the
// default 48-pixel toolbar button. The designed font is the desktop's own
// face at the largest size, 8 points at most, at which it fits.

#include <wx/font.h>

class wxWindow;

namespace ebook {

inline constexpr int kDefaultButtonWidth = 48;

// `window`'s font, sized so that "Contents" fits a designed button with a
// pixel of frame and a pixel of room on each side.
wxFont CaptionFont(wxWindow* window);

}  // namespace ebook
