#pragma once
// The toolbar strip: the ten command buttons in placing order and the logo
// at the right end, laid out from the settings (see ToolbarLayout.h). A
// button's click runs its command through the handler the window gives.

#include <wx/panel.h>

#include <array>
#include <functional>

#include "viewer/BookPictures.h"
#include "viewer/ToolbarLayout.h"

namespace ebook {

class BookImage;
class FlatButton;
class LogoImage;
struct BookSettings;

class Toolbar : public wxPanel {
 public:
  using CommandHandler = std::function<void(ToolbarCommand)>;
  Toolbar(wxWindow* parent, CommandHandler onCommand, std::function<void()> onLogoClick);

  FlatButton& Button(ToolbarCommand command) const;
  // In placing order, as kToolbarButtons.
  const std::array<FlatButton*, kToolbarButtons.size()>& buttons() const { return buttons_; }
  LogoImage& logo() const { return *logo_; }
  const ToolbarLayout& layout() const { return layout_; }
  // The keyboard to the first button that takes it (else the logo); false
  // when none does.
  bool FocusFirst();

  // The buttons' captions "BL1" to "BL10", and the tooltips that name the
  // keys of the buttons that have one.
  void SetCaptions(const BookSettings& settings);
  // Places the buttons and the logo with buttons `width` x `height`, and
  // applies the book's colours and pictures. A colour or picture the book
  // spoils raises its error; what was applied before stays.
  // `leftOut`: the book's pictures not to decode (BookPictures.h); the logo
  // and buttons among them keep their built-in pictures.
  void Apply(const BookSettings& settings, const BookImage& image, int width, int height,
             const std::vector<BookPicture>& leftOut = {});

 private:
  void ApplyColours(const BookSettings& settings);
  void ApplyLogo(const BookImage& image, const std::vector<BookPicture>& leftOut);
  void ApplyButtonPictures(const BookImage& image, const std::vector<BookPicture>& leftOut);
  void PlaceLogo();
  // The window holding the strip lays it out anew after a change of size.
  void RelayOutParent();

  std::array<FlatButton*, kToolbarButtons.size()> buttons_{};
  LogoImage* logo_ = nullptr;
  ToolbarLayout layout_;
};

}  // namespace ebook
