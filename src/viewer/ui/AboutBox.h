#pragma once
// The About box: created hidden at start, filled anew and shown modally by the
// toolbar's About button.

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxButton;
class wxTextCtrl;
class wxStaticText;

namespace ebook {

struct BookSettings;

// The memo's lines for the book's information: an empty line, then each
// non-empty value of title, number, author, web, email and about followed by
// an empty line.
std::vector<std::string> AboutLines(const BookSettings& settings);

// The box's designed inner size.
inline constexpr int kAboutBoxWidth = 361;
inline constexpr int kAboutBoxHeight = 277;

class AboutBox : public wxDialog {
 public:
  explicit AboutBox(wxWindow* parent);

  // Fills the box: its caption, the close button's caption and the lines.
  void Fill(const std::string& caption, const std::string& closeCaption,
            const std::vector<std::string>& lines);

  wxTextCtrl& text() const { return *text_; }
  wxButton& closeButton() const { return *closeButton_; }

 private:
  wxTextCtrl* text_ = nullptr;
  wxButton* closeButton_ = nullptr;
  wxStaticText* footer_ = nullptr;  // empty, as designed
};

}  // namespace ebook
