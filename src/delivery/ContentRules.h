#pragma once
// The engine's content rules that keep pages to the book's own files: every
// file: address a page loads (picture, style sheet, script, frame, XHR,
// fetch) is blocked, except those below the page folder in folder mode. The rule list is JSON in
// the engine's content-blocker format; its URL filters are regular expressions in the blocker's
// subset (no "{}", no
// "|", ASCII only), matched against the address as the engine spells it.

#include <string>
#include <string_view>

namespace ebook {

// A URL filter that matches addresses beginning with `prefix` exactly: the
// expression syntax characters are escaped, and bytes outside printable
// ASCII are written percent-encoded, as they stand in an engine address.
std::string ContentRulePrefixPattern(std::string_view prefix);

// The rule list that blocks every file: address except those beginning with
// `allowedPrefix` (a file:// address ending in "/", compared with letter
// case) that hold no escaped "/"; an empty `allowedPrefix` blocks every
// file: address. The view's own
// top-level document is never blocked: the navigation rule decides it.
std::string FileConfinementRules(std::string_view allowedPrefix);

}  // namespace ebook
