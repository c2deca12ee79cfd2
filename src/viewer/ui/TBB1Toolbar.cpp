// The main window's toolbar: laying the strip out from the settings, and the
// handlers of its buttons and logo.

#include <wx/app.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <string>

#include "delivery/ui/WebKitPane.h"
#include "settings/ColourText.h"
#include "units/BookImage.h"
#include "viewer/ui/BookBitmap.h"
#include "viewer/ui/LogoImage.h"
#include "viewer/ui/SpeedButton.h"
#include "viewer/ui/SystemOpen.h"
#include "viewer/ui/TBB1.h"
#include "viewer/ui/TBB2.h"
#include "viewer/ui/Text.h"

namespace ebook {

// Gives wxNullColour for "none", "default" and system numbers past wx's range, so a caller that
// must not lose its present colour tests IsOk() first.
wxColour TBB1::SettingColour(const std::string& text) const {
  const std::int32_t value = ColourFromText(text);
  if (value == kClNone || value == kClDefault) return wxNullColour;
  if (IsSystemColour(value)) {
    const int number = SystemColourNumber(value);
    if (number >= wxSYS_COLOUR_MAX) return wxNullColour;
    // The numbering of wx's system colours is the one the settings use.
    return wxSystemSettings::GetColour(static_cast<wxSystemColour>(number));
  }
  return wxColour(ColourRed(value), ColourGreen(value), ColourBlue(value));
}

// layout_ is computed first because every later step, ApplyLogo() included, reads it. A hidden
// strip ends here: its colours, button places and pictures stay untouched.
void TBB1::set_toolbar(int w, int h) {
  layout_ = LayOutToolbar(settings_, w, h);
  if (layout_.hidden) {
    Panel1->Hide();
    Panel1->Disable();
    Layout();
    return;
  }
  // The minimum width of 1 leaves the width to the window, and -1 keeps the present one; only the
  // height comes from the layout.
  Panel1->SetMinSize(wxSize(1, layout_.stripHeight));
  Panel1->SetSize(-1, layout_.stripHeight);
  Layout();

  if (!settings_.bgColor.empty()) {
    const wxColour back = SettingColour(settings_.bgColor);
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
  // One index serves both lists, so toolbarButtons must keep the same order as layout_.buttons.
  // All buttons are moved before any is shown, so none appears at its old place.
  for (std::size_t i = 0; i < toolbarButtons.size(); ++i) {
    const ButtonPlacement& place = layout_.buttons[i];
    toolbarButtons[i]->SetSize(place.left, place.top, place.width, place.height);
  }
  for (std::size_t i = 0; i < toolbarButtons.size(); ++i)
    toolbarButtons[i]->Show(layout_.buttons[i].shown);

  ApplyLogo();
  ApplyButtonPictures();
}

// BuiltIn changes nothing and keeps the picture already in Image1. The strip must have its layout
// height by now, since a book logo is measured against it.
void TBB1::ApplyLogo() {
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
        // With a strip of 50, a logo 64 high raises the minimum to 64, while one 40 high leaves it
        // at 50. A stretched logo never gets here.
        Panel1->SetMinSize(wxSize(1, picture.GetHeight()));
        Layout();
      }
      break;
    }
  }
  // Sent even if the panel's size is unchanged, so that its size handling runs again with the new
  // logo.
  Panel1->SendSizeEvent();
}

// Entries run from "B1.ORVC" to "B10.ORVC" in the book's numbering, and ToolbarButtonByPicture()
// turns each number into an index of toolbarButtons. A missing or empty entry keeps the button's
// present glyph.
void TBB1::ApplyButtonPictures() {
  for (int number = 1; number <= 10; ++number) {
    std::string bytes;
    image_.GetEntry("B" + std::to_string(number) + ".ORVC", bytes);
    if (bytes.empty()) continue;
    const int index = ToolbarButtonByPicture(number);
    const wxBitmap picture = BitmapFromBookBytes(bytes, true);
    // The sign is tested before the cast, as a negative index would become a huge std::size_t.
    if (index >= 0) toolbarButtons[static_cast<std::size_t>(index)]->SetGlyph(picture);
  }
}

// The first mode that applies wins: auto-advance, then the order of the contents, then the
// browser's history, which is used only while it has a page to go back to.
void TBB1::SpeedButton1Click() {
  if (settings_.AutoAdvance()) {
    EnableTimer1(true);
  } else if (settings_.ContentsOrder()) {
    contents_.listaBack();
  } else if (backAvailable_) {
    WebBrowser1->GoBack();
  }
}

void TBB1::SpeedButton2Click() {
  // Under auto-advance this button and SpeedButton1 do the same thing, switching the timer on;
  // SpeedButton5Click() switches it off.
  if (settings_.AutoAdvance()) {
    EnableTimer1(true);
  } else if (settings_.ContentsOrder()) {
    contents_.listaNext();
  } else if (forwardAvailable_) {
    WebBrowser1->GoForward();
  }
}

void TBB1::SpeedButton3Click() { WebBrowser1->Refresh(); }

void TBB1::SpeedButton4Click() {
  const std::string address = locationPrefix_ + settings_.home;
  if (settings_.ContentsOrder()) {
    // The sync comes before the selection is read, because the test below depends on which node is
    // selected.
    contents_.listaSync();
    TocTree& tree = contents_.tree();
    TocNode* first = tree.First();
    if (first != nullptr && tree.Selected() == first) {
      // Selecting the selected node changes nothing, but the reader may have
      // left its page by a link to a page the contents do not list: Home
      // must still bring it back.
      if (contents_.PageNameShown() != AsciiUpper(TrimControl(PageNameOf(*first))))
        contents_.TOCtreeChange();
    } else {
      // Reached with another node selected, and also with empty contents, where first is null.
      tree.Select(first);
    }
  } else {
    WebBrowser1->Navigate(address);
  }
}

void TBB1::SpeedButton5Click() {
  WebBrowser1->Stop();
  if (settings_.AutoAdvance()) EnableTimer1(false);
}

void TBB1::SpeedButton7Click() { WebBrowser1->ShowPrintPreview(); }

void TBB1::SpeedButton8Click() {
  // Created at the first click and kept; as a child of this window it is destroyed with it. The
  // texts are filled in at each click, so they follow the present caption and tooltip.
  if (!aboutBox_) aboutBox_ = new TBB2(this);
  aboutBox_->Fill(FromWx(SpeedButton8->caption()), FromWx(SpeedButton10->GetToolTipText()),
                  AboutLines(settings_));
  aboutBox_->CentreOnParent();
  aboutBox_->ShowModal();
}

// Close() without force lets a close handler veto it.
void TBB1::SpeedButton9Click() { Close(); }

void TBB1::Image1Click() {
  // An empty address makes the click do nothing.
  OpenWithSystem(settings_.logoURL);
}

}  // namespace ebook
