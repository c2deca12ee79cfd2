#pragma once
// The contents tree's three 16 x 16 pictures, drawn (see DrawnPicture.h).

#include <wx/bitmap.h>

namespace ebook {

// kTocPictureClosedBook, kTocPictureOpenBook or kTocPicturePage.
wxBitmap ContentsPicture(int index);

}  // namespace ebook
