/*
 * Makes the strip's buttons and logo once, with built-in pictures, and then lays a book's settings
 * over them. Apply computes layout_ first and works from it: strip height, colours, button places,
 * logo, button pictures. PlaceLogo reads the same layout_ whenever the strip's size changes.
 * buttons_ runs parallel to kToolbarButtons, so one index serves both. An error thrown by a colour
 * or picture leaves Apply at that step, with the earlier steps done and the later ones not.
 */
#include "viewer/ui/Toolbar.h"

#include <wx/settings.h>

#include <string>

#include "common/ui/BookText.h"
#include "common/ui/FlatButton.h"
#include "container/BookImage.h"
#include "settings/BookSettings.h"
#include "settings/ColourText.h"
#include "viewer/ui/BookBitmap.h"
#include "viewer/ui/BuiltinPictures.h"
#include "viewer/ui/LogoImage.h"
#include "viewer/ui/Shortcuts.h"

namespace ebook {

namespace {

constexpr int kStripHeight = 50;

// A colour text of the settings as a wx colour; none for "clNone" and
// "clDefault". Throws for a text that is no colour.
wxColour SettingColour(const std::string& text) {
  const std::int32_t value = ColourFromText(text);
  if (value == kNoColour || value == kDefaultColour) return wxNullColour;
  if (IsSystemColour(value)) {
    const int number = SystemColourNumber(value);
    // A number beyond wx's list counts as no colour, as it must not be cast to a wxSystemColour.
    if (number >= wxSYS_COLOUR_MAX) return wxNullColour;
    // The numbering of wx's system colours is the one the settings use.
    return wxSystemSettings::GetColour(static_cast<wxSystemColour>(number));
  }
  return wxColour(ColourRed(value), ColourGreen(value), ColourBlue(value));
}

}  // namespace

Toolbar::Toolbar(wxWindow* parent, CommandHandler onCommand, std::function<void()> onLogoClick)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, kStripHeight),
              wxBORDER_NONE | wxTAB_TRAVERSAL, "toolbar") {
  // The strip's width follows the window, never its controls.
  SetMinSize(wxSize(1, kStripHeight));
  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
    const ToolbarButtonSpec& spec = kToolbarButtons[i];
    auto* button = new FlatButton(this, wxID_ANY, wxString(spec.name.data(), spec.name.size()));
    button->SetGlyph(BuiltinToolbarPicture(spec.command));
    // Hidden until Apply has placed the buttons and shows those the layout wants.
    button->Hide();
    // Each button holds its own copy of the handler and of its command, so nothing refers to the
    // constructor's locals later.
    button->Bind(wxEVT_BUTTON,
                 [onCommand, command = spec.command](wxCommandEvent&) { onCommand(command); });
    buttons_[i] = button;
  }
  logo_ = new LogoImage(this, wxID_ANY);
  logo_->SetPicture(BuiltinLogo());
  logo_->Bind(wxEVT_BUTTON,
              [onLogoClick = std::move(onLogoClick)](wxCommandEvent&) { onLogoClick(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // Lets the event go on to wx's own size handling as well.
    event.Skip();
    PlaceLogo();
  });
}

FlatButton& Toolbar::Button(ToolbarCommand command) const {
  return *buttons_[ToolbarButtonIndex(command)];
}

void Toolbar::SetCaptions(const BookSettings& settings) {
  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
    // The book numbers captions from 1 and in its own order: the button numbered 3 takes
    // buttonLabels[2], wherever it stands in the strip.
    const auto label = static_cast<std::size_t>(kToolbarButtons[i].number - 1);
    buttons_[i]->SetCaption(ToWx(settings.buttonLabels[label]));
    // A screen reader names a button without caption by its command.
    if (buttons_[i]->spokenName().empty())
      buttons_[i]->SetSpokenName(ToWx(std::string(ToolbarCommandName(kToolbarButtons[i].command))));
    // A button with a key names it in its tooltip.
    const std::string tooltip =
        ButtonTooltip(kToolbarButtons[i].command, FromWx(buttons_[i]->caption()), settings);
    if (!tooltip.empty()) buttons_[i]->SetToolTip(ToWx(tooltip));
  }
  logo_->SetAddress(ToWx(settings.logoURL));
}

bool Toolbar::FocusFirst() {
  // Asked of the strip itself, because the buttons in a hidden strip may still report themselves
  // as shown.
  if (!IsShown() || !IsEnabled()) return false;
  for (FlatButton* button : buttons_) {
    if (button->IsShown() && button->IsEnabled()) {
      button->SetFocus();
      return true;
    }
  }
  if (!logo_->IsShown() || !logo_->AcceptsFocus()) return false;
  logo_->SetFocus();
  return true;
}

void Toolbar::PlaceLogo() {
  // The logo keeps to the strip's right end, as tall as the strip.
  const wxSize strip = GetClientSize();
  // The built-in logo has a fixed width, a book's logo that of its picture, stretched or not. In a
  // strip 800 wide a picture 120 wide puts the logo at 680; without a usable picture its width is
  // 0 and it takes no room.
  int width = kLogoWidth;
  if (layout_.logo == LogoMode::BookLogo || layout_.logo == LogoMode::BookLogoStretched)
    width = logo_->picture().IsOk() ? logo_->picture().GetWidth() : 0;
  logo_->SetSize(strip.x - width, 0, width, strip.y);
}

void Toolbar::RelayOutParent() {
  if (GetParent()) GetParent()->Layout();
}

void Toolbar::Apply(const BookSettings& settings, const BookImage& image, int width, int height,
                    const std::vector<BookPicture>& leftOut) {
  // Set before any size changes, because a size event leads to PlaceLogo, which reads layout_.
  layout_ = LayOutToolbar(settings, width, height);
  if (layout_.hidden) {
    // A hidden strip is finished here: the parent takes back its room, and the book's colours and
    // pictures are not read.
    Hide();
    Disable();
    RelayOutParent();
    return;
  }
  // The parent's layout goes by the minimum size, so the height is set there too; a width of 1
  // leaves the strip free to follow the window.
  SetMinSize(wxSize(1, layout_.stripHeight));
  SetSize(-1, layout_.stripHeight);
  RelayOutParent();

  ApplyColours(settings);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const ButtonPlacement& place = layout_.buttons[i];
    buttons_[i]->SetSize(place.left, place.top, place.width, place.height);
  }
  // Shown only after all have been placed, so that none appears at its old position.
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->Show(layout_.buttons[i].shown);

  ApplyLogo(image, leftOut);
  ApplyButtonPictures(image, leftOut);
}

void Toolbar::ApplyColours(const BookSettings& settings) {
  if (!settings.toolbarBackColour.empty()) {
    const wxColour back = SettingColour(settings.toolbarBackColour);
    // "clNone" and "clDefault" give no valid colour, and the background then stays as it was.
    if (back.IsOk()) {
      SetBackgroundColour(back);
      for (auto* button : buttons_) button->SetBackgroundColour(back);
      logo_->SetBackgroundColour(back);
      Refresh();
    }
  }
  if (!settings.toolbarTextColour.empty()) {
    const wxColour text = SettingColour(settings.toolbarTextColour);
    // Passed on even when it is no valid colour, unlike the background above.
    for (auto* button : buttons_) button->SetCaptionColour(text);
  }
}

void Toolbar::ApplyLogo(const BookImage& image, const std::vector<BookPicture>& leftOut) {
  switch (layout_.logo) {
    // Nothing to do: the constructor has already set this picture.
    case LogoMode::BuiltIn:
      break;
    case LogoMode::Hidden:
      logo_->Hide();
      break;
    case LogoMode::BookLogo:
    case LogoMode::BookLogoStretched: {
      if (IsLeftOut(leftOut, kLogoEntry)) break;  // the built-in logo stays
      std::string bytes;
      image.GetEntry(kLogoEntry, bytes);
      const wxBitmap picture = BitmapFromBookBytes(bytes, false);
      logo_->SetPicture(picture);
      logo_->SetStretch(layout_.logo == LogoMode::BookLogoStretched);
      // A picture taller than the strip makes the strip grow to it.
      if (layout_.logo == LogoMode::BookLogo && picture.IsOk() &&
          picture.GetHeight() > layout_.stripHeight) {
        // With a strip of 50 and a picture 64 high, the minimum height becomes 64 and the parent
        // makes room for it. A stretched logo is left out, as it is fitted to the strip instead.
        SetMinSize(wxSize(1, picture.GetHeight()));
        RelayOutParent();
      }
      break;
    }
  }
  // The logo's picture may have changed while the strip's size has not, so no size event need come
  // by itself; this one makes PlaceLogo use the new picture's width.
  SendSizeEvent();
}

void Toolbar::ApplyButtonPictures(const BookImage& image, const std::vector<BookPicture>& leftOut) {
  // Loaded in the book's numbering, which is not the placing order.
  for (int number = 1; number <= static_cast<int>(kToolbarButtons.size()); ++number) {
    std::string bytes;
    if (IsLeftOut(leftOut, ButtonPictureEntry(number))) continue;
    image.GetEntry(ButtonPictureEntry(number), bytes);
    // A button without a picture in the book keeps its present one.
    if (bytes.empty()) continue;
    const int index = ToolbarButtonByPicture(number);
    // Decoded before the index is tested, so a spoiled picture raises its error even when its
    // number belongs to no button.
    const wxBitmap picture = BitmapFromBookBytes(bytes, true);
    if (index >= 0) buttons_[static_cast<std::size_t>(index)]->SetGlyph(picture);
  }
}

}  // namespace ebook
