#include "delivery/MissingPage.h"

#include "common/FillIn.h"
#include "common/TextEncoding.h"

namespace ebook {

namespace {

std::string& BookWording() {
  static std::string wording;
  return wording;
}

// `text` (UTF-8, or an old book's windows-1252) as HTML text, without
// control characters.
std::string HtmlText(std::string_view text8) {
  const std::string text = IsValidUtf8(text8) ? std::string(text8) : Windows1252ToUtf8(text8);
  std::string name;
  for (const char c : text) {
    switch (c) {
      case '&':
        name += "&amp;";
        break;
      case '<':
        name += "&lt;";
        break;
      case '>':
        name += "&gt;";
        break;
      case '"':
        name += "&quot;";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20) name += c;
    }
  }
  return name;
}

}  // namespace

void UseMissingPageWording(std::string wording) { BookWording() = std::move(wording); }

std::string MissingPageNotice(std::string_view pageName) {
  return MissingPageNotice(pageName, BookWording());
}

std::string MissingPageNotice(std::string_view pageName, std::string_view wording) {
  // Browsers send UTF-8; a name that is not is an old book's windows-1252.
  const std::string name = HtmlText(pageName);
  if (!wording.empty()) {
    // Escaping leaves every "%s" as it is, and the name goes in after it.
    const std::string text = HtmlText(wording);
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + FillIn(text, 's', name) +
           "</title></head><body style=\"font: 15px sans-serif; margin: 2em; color: #333\"><p>" +
           FillIn(text, 's', "<b>" + name + "</b>") + "</p></body></html>";
  }
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Not in this book</title>"
         "</head><body style=\"font: 15px sans-serif; margin: 2em; color: #333\">"
         "<h1 style=\"font-size: 1.3em\">This page is not in the book</h1>"
         "<p>The book holds no page <b>" +
         name +
         "</b>. The link that led here names a page that was left out when the book "
         "was made.</p></body></html>";
}

}  // namespace ebook
