#pragma once
// The copies of misnested formatting elements the parser's tree makes
// (<a href=x><p> gives a second <a href=x> in the <p>) repeat an address at
// its own line and an anchor; the tag reader sees each element once. Both
// readings keep each address-and-line and each anchor once, at its first
// place, so they agree, and every reader of the facts takes first mentions.

#include "html/HtmlPage.h"

namespace ebook {

HtmlPageFacts WithoutRepeats(HtmlPageFacts facts);

}  // namespace ebook
