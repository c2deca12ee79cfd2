/*
 * Draws the toolbar icons and the logo in code, so they need no image files. The two public
 * functions pass a drawing function to DrawPicture with the side length, 16 or 32, and the helpers
 * use fixed coordinates on that grid. Shapes are painted back to front, so changing the order of
 * calls changes what is covered.
 */
#include "viewer/ui/BuiltinPictures.h"

#include "common/ui/DrawnPicture.h"

namespace ebook {

namespace {

using namespace picture_colours;

// The points describe the left arrow; 15 - x mirrors them within columns 0 to 15, moving the tip
// from x = 1 to x = 14.
void Arrow(wxDC& dc, bool left, const wxColour& colour) {
  wxPoint points[] = {{1, 8}, {7, 2}, {7, 5}, {14, 5}, {14, 11}, {7, 11}, {7, 14}};
  if (!left)
    for (auto& p : points) p.x = 15 - p.x;
  SetFill(dc, colour);
  dc.DrawPolygon(7, points);
}

void DrawStop(wxDC& dc) {
  const wxPoint octagon[] = {{5, 1},   {10, 1}, {14, 5}, {14, 10},
                             {10, 14}, {5, 14}, {1, 10}, {1, 5}};
  SetFill(dc, kRed);
  dc.DrawPolygon(8, octagon);
  // Brush and pen are both white, so the bar gets no outline in another colour.
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxWHITE_PEN);
  dc.DrawRectangle(4, 7, 8, 2);
}

void DrawReload(wxDC& dc) {
  // DrawArc fills the wedge to the centre with the current brush; a transparent one leaves only
  // the curve.
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(kBlue, 2));
  // Arcs run counter-clockwise: this one goes over the top and down the left side, the next along
  // the bottom, leaving the right side open below the arrow head.
  dc.DrawArc(12, 5, 4, 12, 8, 8);  // three quarters of a circle
  dc.DrawArc(4, 12, 12, 11, 8, 8);
  const wxPoint head[] = {{9, 1}, {14, 5}, {9, 7}};
  SetFill(dc, kBlue, kBlue);
  dc.DrawPolygon(3, head);
}

void DrawHome(wxDC& dc) {
  const wxPoint roof[] = {{8, 1}, {15, 8}, {1, 8}};
  SetFill(dc, kRed);
  dc.DrawPolygon(3, roof);
  SetFill(dc, kPaper);
  dc.DrawRectangle(3, 8, 10, 7);
  // The door covers part of the wall, and both end at the same bottom row: 10 + 5 = 8 + 7.
  SetFill(dc, kBlue);
  dc.DrawRectangle(7, 10, 3, 5);
}

void DrawContents(wxDC& dc) {
  SetFill(dc, kPaper);
  dc.DrawRectangle(2, 1, 12, 14);
  dc.SetPen(wxPen(kBlue));
  // y takes 4, 7 and 10, giving three entries. DrawLine leaves out its end point, so column 6
  // stays blank between the short and the long stroke.
  for (int y = 4; y <= 12; y += 3) {
    dc.DrawLine(4, y, 6, y);
    dc.DrawLine(7, y, 12, y);
  }
}

void DrawSearch(wxDC& dc) {
  SetFill(dc, wxColour(200, 225, 250));
  // Set after SetFill so that the lens is edged with this wider pen.
  dc.SetPen(wxPen(kOutline, 2));
  dc.DrawCircle(6, 6, 4);
  dc.SetPen(wxPen(kGold, 3));
  dc.DrawLine(9, 9, 14, 14);
}

void DrawPrint(wxDC& dc) {
  SetFill(dc, kPaper);
  dc.DrawRectangle(4, 1, 8, 6);
  SetFill(dc, wxColour(150, 150, 160));
  dc.DrawRectangle(1, 6, 14, 6);
  // The lower sheet is drawn after the body and overlaps its rows 10 and 11, so the paper seems to
  // come out of it.
  SetFill(dc, kPaper);
  dc.DrawRectangle(4, 10, 8, 5);
  dc.SetPen(wxPen(kGreen));
  dc.DrawPoint(12, 8);
}

void DrawAbout(wxDC& dc) {
  SetFill(dc, kBlue);
  dc.DrawCircle(8, 8, 7);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxWHITE_PEN);
  dc.DrawRectangle(7, 3, 2, 2);
  // Starts at row 6, leaving row 5 blue between the dot and the stem of the "i".
  dc.DrawRectangle(7, 6, 2, 6);
}

void DrawExit(wxDC& dc) {
  SetFill(dc, wxColour(150, 100, 60));
  dc.DrawRectangle(2, 1, 8, 14);
  dc.SetPen(wxPen(kGold));
  dc.DrawPoint(8, 8);
  // The arrow begins on the door's last column, 9, and points out to the right.
  const wxPoint arrow[] = {{9, 5}, {15, 8}, {9, 11}};
  SetFill(dc, kGreen);
  dc.DrawPolygon(3, arrow);
}

}  // namespace

wxBitmap BuiltinToolbarPicture(ToolbarCommand command) {
  return DrawPicture(16, [command](wxDC& dc) {
    // There is no default case, so compilers can warn when a new command lacks one; without a case
    // its picture would get no drawing.
    switch (command) {
      case ToolbarCommand::Back:
        Arrow(dc, true, kGreen);
        break;
      case ToolbarCommand::Next:
        Arrow(dc, false, kGreen);
        break;
      case ToolbarCommand::Stop:
        DrawStop(dc);
        break;
      case ToolbarCommand::Reload:
        DrawReload(dc);
        break;
      case ToolbarCommand::Home:
        DrawHome(dc);
        break;
      case ToolbarCommand::Contents:
        DrawContents(dc);
        break;
      case ToolbarCommand::Search:
        DrawSearch(dc);
        break;
      case ToolbarCommand::Print:
        DrawPrint(dc);
        break;
      case ToolbarCommand::About:
        DrawAbout(dc);
        break;
      case ToolbarCommand::Exit:
        DrawExit(dc);
        break;
    }
  });
}

wxBitmap BuiltinLogo() {
  return DrawPicture(32, [](wxDC& dc) {
    // An open book seen from above, its two pages lined.
    SetFill(dc, kBlue);
    const wxPoint cover[] = {{2, 9}, {16, 12}, {30, 9}, {30, 27}, {16, 30}, {2, 27}};
    dc.DrawPolygon(6, cover);
    SetFill(dc, kPaper);
    const wxPoint left[] = {{4, 6}, {15, 9}, {15, 27}, {4, 24}};
    const wxPoint right[] = {{17, 9}, {28, 6}, {28, 24}, {17, 27}};
    // The pages are drawn over the cover, which stays visible as a rim around them.
    dc.DrawPolygon(4, left);
    dc.DrawPolygon(4, right);
    dc.SetPen(wxPen(wxColour(140, 140, 150)));
    for (int i = 0; i < 4; ++i) {
      // The right page's line mirrors the left one at 32 - x: 6 becomes 26 and 13 becomes 19. Both
      // slope down towards the spine as the page edges do.
      dc.DrawLine(6, 11 + 3 * i, 13, 13 + 3 * i);
      dc.DrawLine(19, 13 + 3 * i, 26, 11 + 3 * i);
    }
  });
}

}  // namespace ebook
