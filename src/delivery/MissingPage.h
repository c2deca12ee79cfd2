#pragma once
// What the reader sees where a link of the book (in the page or in a frame)
// leads to a page the book does not hold: a short page that names it,
// instead of an empty white one. Only navigations get it: a missing picture,
// style sheet or script stays a plain failure.

#include <string>
#include <string_view>

namespace ebook {

// The notice page, UTF-8 HTML; `pageName` (the page name asked for) is
// shown escaped, without control characters.
std::string MissingPageNotice(std::string_view pageName);
// The notice in the book's own words, `wording` plain text with "%s" for the
// name; an empty wording gives the viewer's own notice.
std::string MissingPageNotice(std::string_view pageName, std::string_view wording);
// The wording the one-argument form uses from now on, for the book open in
// this process; set before its pages are served.
void UseMissingPageWording(std::string wording);

}  // namespace ebook
