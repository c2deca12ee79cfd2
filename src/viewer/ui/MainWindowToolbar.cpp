// The main window's toolbar: laying the strip out from the settings, and the
// handlers of its buttons and logo.

#include <wx/app.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <string>

#include "common/AsciiText.h"
#include "delivery/ui/WebKitPane.h"
#include "settings/ColourText.h"
#include "container/BookImage.h"
#include "viewer/ui/BookBitmap.h"
#include "viewer/ui/LogoImage.h"
#include "viewer/ui/FlatButton.h"
#include "viewer/ui/SystemOpen.h"
#include "viewer/ui/MainWindow.h"
#include "viewer/ui/AboutBox.h"
#include "common/ui/BookText.h"

namespace ebook {

// Gives wxNullColour when the text names no particular colour or a system colour beyond those wx
// knows, so a caller that needs a real colour must test IsOk.
wxColour MainWindow::SettingColour(const std::string& text) const {
  const std::int32_t value = ColourFromText(text);
  if (value == kClNone || value == kClDefault) return wxNullColour;
  if (IsSystemColour(value)) {
    const int number = SystemColourNumber(value);
    // Checked before the cast, since wx has no colour for a number at or past wxSYS_COLOUR_MAX.
    if (number >= wxSYS_COLOUR_MAX) return wxNullColour;
    // The numbering of wx's system colours is the one the settings use.
    return wxSystemSettings::GetColour(static_cast<wxSystemColour>(number));
  }
  return wxColour(ColourRed(value), ColourGreen(value), ColourBlue(value));
}

// Stores the computed placement in layout_ first, because the steps below and ApplyLogo read it
// from there. A hidden toolbar ends the work early: colours, button places, logo and pictures are
// then left untouched.
void MainWindow::ApplyToolbarLayout(int w, int h) {
  layout_ = LayOutToolbar(settings_, w, h);
  if (layout_.hidden) {
    Panel1->Hide();
    Panel1->Disable();
    Layout();
    return;
  }
  // The minimum height is what the window's layout respects, so it must be set before Layout runs.
  // The minimum width of 1 leaves the window free to become narrow.
  Panel1->SetMinSize(wxSize(1, layout_.stripHeight));
  Panel1->SetSize(-1, layout_.stripHeight);
  Layout();

  if (!settings_.bgColor.empty()) {
    const wxColour back = SettingColour(settings_.bgColor);
    // A background that yields no real colour leaves the present one in place. The caption colour
    // below has no such test, so there the buttons are handed the null colour.
    if (back.IsOk()) {
      Panel1->SetBackgroundColour(back);
      for (auto* button : toolbarButtons) button->SetBackgroundColour(back);
      Image1->SetBackgroundColour(back);
      Panel1->Refresh();
    }
  }
  if (!settings_.txColor.empty()) {
    const wxColour text = SettingColour(settings_.txColor);
    for (auto* button : toolbarButtons) button->SetCaptionColour(text);
  }
  // Placements are matched to buttons by index, so layout_.buttons must have the same order as
  // toolbarButtons and at least as many entries.
  for (std::size_t i = 0; i < toolbarButtons.size(); ++i) {
    const ButtonPlacement& place = layout_.buttons[i];
    toolbarButtons[i]->SetSize(place.left, place.top, place.width, place.height);
  }
  for (std::size_t i = 0; i < toolbarButtons.size(); ++i)
    toolbarButtons[i]->Show(layout_.buttons[i].shown);

  ApplyLogo();
  ApplyButtonPictures();
}

// Works from the layout_ that ApplyToolbarLayout has just filled. BuiltIn changes nothing on
// Image1, and only the two book logo modes read the picture from the book.
void MainWindow::ApplyLogo() {
  switch (layout_.logo) {
    case LogoMode::BuiltIn:
      break;
    case LogoMode::Hidden:
      Image1->Hide();
      break;
    case LogoMode::BookLogo:
    case LogoMode::BookLogoStretched: {
      std::string bytes;
      image_.GetEntry(kLogoEntry, bytes);
      const wxBitmap picture = BitmapFromBookBytes(bytes, false);
      Image1->SetPicture(picture);
      Image1->SetStretch(layout_.logo == LogoMode::BookLogoStretched);
      // A picture taller than the strip makes the strip grow to it.
      if (layout_.logo == LogoMode::BookLogo && picture.IsOk() &&
          picture.GetHeight() > layout_.stripHeight) {
        // With a strip 40 high, a logo 60 high raises the minimum to 60, while one 30 high leaves
        // it at 40. A stretched logo never gets here.
        Panel1->SetMinSize(wxSize(1, picture.GetHeight()));
        Layout();
      }
      break;
    }
  }
  // Makes the size handling of Panel1 run again even if its size is unchanged, since the picture
  // or its stretching may have changed.
  Panel1->SendSizeEvent();
}

// Pictures are numbered from 1 to 10 in the book, and ToolbarButtonByPicture turns the number into
// an index. A number without picture bytes keeps the button's present glyph, and a negative index
// means the picture is dropped.
void MainWindow::ApplyButtonPictures() {
  for (int number = 1; number <= 10; ++number) {
    std::string bytes;
    image_.GetEntry(ButtonPictureEntry(number), bytes);
    if (bytes.empty()) continue;
    const int index = ToolbarButtonByPicture(number);
    const wxBitmap picture = BitmapFromBookBytes(bytes, true);
    if (index >= 0) toolbarButtons[static_cast<std::size_t>(index)]->SetGlyph(picture);
  }
}

// Auto-advance is tested before contents order, and history comes last, so a book with both
// settings on follows auto-advance. In that mode Back and Next do the same thing: both switch the
// advance on.
void MainWindow::SpeedButton1Click() {
  if (settings_.AutoAdvance()) {
    EnableAutoAdvance(true);
  } else if (settings_.ContentsOrder()) {
    contents_.StepBack();
  } else if (backAvailable_) {
    WebBrowser1->GoBack();
  }
}

void MainWindow::SpeedButton2Click() {
  if (settings_.AutoAdvance()) {
    EnableAutoAdvance(true);
  } else if (settings_.ContentsOrder()) {
    contents_.StepForward();
  } else if (forwardAvailable_) {
    WebBrowser1->GoForward();
  }
}

void MainWindow::SpeedButton3Click() { WebBrowser1->Refresh(); }

// In contents order, Home means the first node of the tree, and the address built from
// settings_.home is used only otherwise.
void MainWindow::SpeedButton4Click() {
  const std::string address = locationPrefix_ + settings_.home;
  if (settings_.ContentsOrder()) {
    // Must come before the comparison below, which relies on the selection matching the page on
    // show.
    contents_.SyncSelectionToShownPage();
    TocTree& tree = contents_.tree();
    TocNode* first = tree.First();
    if (first != nullptr && tree.Selected() == first) {
      // Selecting the selected node changes nothing, but the reader may have
      // left its page by a link to a page the contents do not list: Home
      // must still bring it back.
      if (contents_.PageNameShown() != AsciiUpper(TrimControl(PageNameOf(*first))))
        contents_.OpenSelectedPage();
    } else {
      tree.Select(first);
    }
  } else {
    WebBrowser1->Navigate(address);
  }
}

void MainWindow::SpeedButton5Click() {
  WebBrowser1->Stop();
  // Stopping the load alone would leave the advance running, so it is switched off too; Back or
  // Next switches it on again.
  if (settings_.AutoAdvance()) EnableAutoAdvance(false);
}

void MainWindow::SpeedButton7Click() { WebBrowser1->ShowPrintPreview(); }

void MainWindow::SpeedButton8Click() {
  // The box is created at the first click and then kept, so its texts are filled in anew before
  // each showing.
  if (!aboutBox_) aboutBox_ = new AboutBox(this);
  aboutBox_->Fill(FromWx(SpeedButton8->caption()), FromWx(SpeedButton10->GetToolTipText()),
                  AboutLines(settings_));
  aboutBox_->CentreOnParent();
  aboutBox_->ShowModal();
}

void MainWindow::SpeedButton9Click() { Close(); }

void MainWindow::Image1Click() {
  // An empty address makes the click do nothing.
  OpenWithSystem(settings_.logoURL);
}

}  // namespace ebook
