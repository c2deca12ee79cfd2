/*
 * Draws the contents tree's icons with device-context calls, choosing the shape by picture index.
 */
#include "navigation/ui/ContentsPictures.h"

#include "common/ui/DrawnPicture.h"
#include "navigation/TocTree.h"

namespace ebook {

using namespace picture_colours;

// An index that is neither the page nor the open book gets the closed book, so unexpected values
// still yield a picture.
wxBitmap ContentsPicture(int index) {
  return DrawPicture(16, [index](wxDC& dc) {
    if (index == kTocPicturePage) {
      SetFill(dc, kPaper);
      dc.DrawRectangle(3, 1, 10, 14);
      dc.SetPen(wxPen(kBlue));
      // Five text lines, at y = 4, 6, 8, 10 and 12.
      for (int y = 4; y <= 12; y += 2) dc.DrawLine(5, y, 11, y);
    } else if (index == kTocPictureOpenBook) {
      SetFill(dc, kPaper);
      const wxPoint left[] = {{1, 3}, {7, 5}, {7, 14}, {1, 12}};
      const wxPoint right[] = {{8, 5}, {14, 3}, {14, 12}, {8, 14}};
      dc.DrawPolygon(4, left);
      dc.DrawPolygon(4, right);
    } else {
      SetFill(dc, kBlue);
      dc.DrawRectangle(3, 1, 10, 14);
      dc.SetPen(wxPen(kPaper));
      dc.DrawLine(5, 1, 5, 15);
    }
  });
}

}  // namespace ebook
