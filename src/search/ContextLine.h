#pragma once
// The line under a search result's caption: the text around its first match
// shortened to about one line of a narrow list, with the match near its
// start. Cuts fall between words where the words allow and are marked "…".

#include <cstddef>
#include <string>

#include "search/PageScan.h"

namespace ebook {

// At most `before` characters before the match and `chars` characters in
// all (ellipses included), counted in UTF-8 characters.
std::string ContextLine(const MatchContext& context, std::size_t before = 16,
                        std::size_t chars = 48);

}  // namespace ebook
