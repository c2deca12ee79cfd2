#include "viewer/ui/BuiltinPictures.h"

#include <wx/dcmemory.h>

#include <functional>

namespace ebook {

namespace {

const wxColour kKey(255, 0, 255);
const wxColour kOutline(40, 40, 40);
const wxColour kBlue(30, 90, 190);
const wxColour kGreen(30, 140, 60);
const wxColour kRed(200, 30, 30);
const wxColour kPaper(250, 250, 245);
const wxColour kGold(220, 170, 40);

wxBitmap Draw(int size, const std::function<void(wxDC&)>& paint) {
  wxBitmap bitmap(size, size, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kKey));
    dc.Clear();
    paint(dc);
    // The key colour must stand in the bottom-left pixel.
    dc.SetPen(wxPen(kKey));
    dc.DrawPoint(0, size - 1);
  }
  bitmap.SetMask(new wxMask(bitmap, kKey));
  return bitmap;
}

void Fill(wxDC& dc, const wxColour& fill, const wxColour& line = kOutline) {
  dc.SetBrush(wxBrush(fill));
  dc.SetPen(wxPen(line));
}

void Arrow(wxDC& dc, bool left, const wxColour& colour) {
  wxPoint points[] = {{1, 8}, {7, 2}, {7, 5}, {14, 5}, {14, 11}, {7, 11}, {7, 14}};
  if (!left)
    for (auto& p : points) p.x = 15 - p.x;
  Fill(dc, colour);
  dc.DrawPolygon(7, points);
}

}  // namespace

wxBitmap BuiltinToolbarPicture(ToolbarCommand command) {
  return Draw(16, [command](wxDC& dc) {
    switch (command) {
      case ToolbarCommand::Back:
        Arrow(dc, true, kGreen);
        break;
      case ToolbarCommand::Next:
        Arrow(dc, false, kGreen);
        break;
      case ToolbarCommand::Stop: {
        const wxPoint octagon[] = {{5, 1},   {10, 1}, {14, 5}, {14, 10},
                                   {10, 14}, {5, 14}, {1, 10}, {1, 5}};
        Fill(dc, kRed);
        dc.DrawPolygon(8, octagon);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawRectangle(4, 7, 8, 2);
        break;
      }
      case ToolbarCommand::Reload: {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(kBlue, 2));
        dc.DrawArc(12, 5, 4, 12, 8, 8);  // three quarters of a circle
        dc.DrawArc(4, 12, 12, 11, 8, 8);
        const wxPoint head[] = {{9, 1}, {14, 5}, {9, 7}};
        Fill(dc, kBlue, kBlue);
        dc.DrawPolygon(3, head);
        break;
      }
      case ToolbarCommand::Home: {
        const wxPoint roof[] = {{8, 1}, {15, 8}, {1, 8}};
        Fill(dc, kRed);
        dc.DrawPolygon(3, roof);
        Fill(dc, kPaper);
        dc.DrawRectangle(3, 8, 10, 7);
        Fill(dc, kBlue);
        dc.DrawRectangle(7, 10, 3, 5);
        break;
      }
      case ToolbarCommand::Contents: {
        Fill(dc, kPaper);
        dc.DrawRectangle(2, 1, 12, 14);
        dc.SetPen(wxPen(kBlue));
        for (int y = 4; y <= 12; y += 3) {
          dc.DrawLine(4, y, 6, y);
          dc.DrawLine(7, y, 12, y);
        }
        break;
      }
      case ToolbarCommand::Search: {
        Fill(dc, wxColour(200, 225, 250));
        dc.SetPen(wxPen(kOutline, 2));
        dc.DrawCircle(6, 6, 4);
        dc.SetPen(wxPen(kGold, 3));
        dc.DrawLine(9, 9, 14, 14);
        break;
      }
      case ToolbarCommand::Print: {
        Fill(dc, kPaper);
        dc.DrawRectangle(4, 1, 8, 6);
        Fill(dc, wxColour(150, 150, 160));
        dc.DrawRectangle(1, 6, 14, 6);
        Fill(dc, kPaper);
        dc.DrawRectangle(4, 10, 8, 5);
        dc.SetPen(wxPen(kGreen));
        dc.DrawPoint(12, 8);
        break;
      }
      case ToolbarCommand::About: {
        Fill(dc, kBlue);
        dc.DrawCircle(8, 8, 7);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawRectangle(7, 3, 2, 2);
        dc.DrawRectangle(7, 6, 2, 6);
        break;
      }
      case ToolbarCommand::Exit: {
        Fill(dc, wxColour(150, 100, 60));
        dc.DrawRectangle(2, 1, 8, 14);
        dc.SetPen(wxPen(kGold));
        dc.DrawPoint(8, 8);
        const wxPoint arrow[] = {{9, 5}, {15, 8}, {9, 11}};
        Fill(dc, kGreen);
        dc.DrawPolygon(3, arrow);
        break;
      }
    }
  });
}

wxBitmap BuiltinLogo() {
  return Draw(32, [](wxDC& dc) {
    // An open book seen from above, its two pages lined.
    Fill(dc, kBlue);
    const wxPoint cover[] = {{2, 9}, {16, 12}, {30, 9}, {30, 27}, {16, 30}, {2, 27}};
    dc.DrawPolygon(6, cover);
    Fill(dc, kPaper);
    const wxPoint left[] = {{4, 6}, {15, 9}, {15, 27}, {4, 24}};
    const wxPoint right[] = {{17, 9}, {28, 6}, {28, 24}, {17, 27}};
    dc.DrawPolygon(4, left);
    dc.DrawPolygon(4, right);
    dc.SetPen(wxPen(wxColour(140, 140, 150)));
    for (int i = 0; i < 4; ++i) {
      dc.DrawLine(6, 11 + 3 * i, 13, 13 + 3 * i);
      dc.DrawLine(19, 13 + 3 * i, 26, 11 + 3 * i);
    }
  });
}

wxBitmap BuiltinContentsPicture(int index) {
  return Draw(16, [index](wxDC& dc) {
    if (index == 2) {
      Fill(dc, kPaper);
      dc.DrawRectangle(3, 1, 10, 14);
      dc.SetPen(wxPen(kBlue));
      for (int y = 4; y <= 12; y += 2) dc.DrawLine(5, y, 11, y);
    } else if (index == 1) {
      Fill(dc, kPaper);
      const wxPoint left[] = {{1, 3}, {7, 5}, {7, 14}, {1, 12}};
      const wxPoint right[] = {{8, 5}, {14, 3}, {14, 12}, {8, 14}};
      dc.DrawPolygon(4, left);
      dc.DrawPolygon(4, right);
    } else {
      Fill(dc, kBlue);
      dc.DrawRectangle(3, 1, 10, 14);
      dc.SetPen(wxPen(kPaper));
      dc.DrawLine(5, 1, 5, 15);
    }
  });
}

}  // namespace ebook
