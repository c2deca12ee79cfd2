#include "delivery/MissingPage.h"

#include "common/TextEncoding.h"

namespace ebook {

std::string MissingPageNotice(std::string_view pageName) {
  // Browsers send UTF-8; a name that is not is an old book's windows-1252.
  const std::string text =
      IsValidUtf8(pageName) ? std::string(pageName) : Windows1252ToUtf8(pageName);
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
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Not in this book</title>"
         "</head><body style=\"font: 15px sans-serif; margin: 2em; color: #333\">"
         "<h1 style=\"font-size: 1.3em\">This page is not in the book</h1>"
         "<p>The book holds no page <b>" +
         name +
         "</b>. The link that led here names a page that was left out when the book "
         "was made.</p></body></html>";
}

}  // namespace ebook
