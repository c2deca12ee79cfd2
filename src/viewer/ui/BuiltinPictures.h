#pragma once
// The viewer's own pictures, drawn here: the ten 16 x 16 toolbar pictures, the
// 32 x 32 logo and the contents tree's three 16 x 16 pictures. Each is drawn on
// a key colour that its bottom-left pixel carries, and that colour is
// transparent, as for the book's own pictures.

#include <wx/bitmap.h>

#include "viewer/ToolbarLayout.h"

namespace ebook {

wxBitmap BuiltinToolbarPicture(ToolbarCommand command);
wxBitmap BuiltinLogo();
// 0 closed book, 1 open book, 2 page.
wxBitmap BuiltinContentsPicture(int index);

}  // namespace ebook
