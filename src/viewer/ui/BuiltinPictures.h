#pragma once
// The viewer's own pictures, drawn here (see DrawnPicture.h): the ten 16 x 16
// toolbar pictures and the 32 x 32 logo.

#include <wx/bitmap.h>

#include "viewer/ToolbarLayout.h"

namespace ebook {

wxBitmap BuiltinToolbarPicture(ToolbarCommand command);
wxBitmap BuiltinLogo();

}  // namespace ebook
