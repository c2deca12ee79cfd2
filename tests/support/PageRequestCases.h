#pragma once
// The book and the table of addresses that both forms of the page protocol
// answer alike: the page-request rule the WebKit scheme calls, and the
// handler urlmon drives on Windows.

#include <string>
#include <string_view>
#include <vector>

#include "TestBook.h"
#include "delivery/BookAddress.h"

namespace ebook::test {

// `page` under the book prefix, with `before` in front of it.
inline std::string BookAddressOf(std::string_view page, std::string_view before = {}) {
  std::string address(before);
  address += kBookPrefix;
  address += page;
  return address;
}

// A book with plain, spaced, escaped and damaged entries.
inline std::string PageRequestBook() {
  std::string bytes = MakeImage({
      {"IMAGES/LOGO.GIF", "GIF89a-logo"},
      {"MY PAGE.HTML", "spaced"},
      {"A%2BB.HTML", "escaped"},
      {"PAGE.HTML", "plain page"},
      {"TEN.HTML", "0123456789"},
  });
  std::string damaged = Deflate("a damaged page");
  damaged.back() ^= 0x55;  // the Adler-32 check fails
  bytes += RawEntry("BAD.HTML", damaged);
  return bytes;
}

// Addresses that are not the book's, which both forms decline.
inline std::vector<std::string> AddressesOutsideTheBook() {
  return {
      "http://www.example.com/INDEX.HTML",
      "ebook://other/TEN.HTML",
      "ebook://other/pages/TEN.HTML",  // the host only later
      BookAddressOf("TEN.HTML", "http://example.com/"),
      "ebook://pages",  // no slash after the host
      "ebook://pagesx/TEN.HTML",
      BookAddressOf("TEN.HTML", " "),
      "",
  };
}

struct PageNameCase {
  std::string address;  // on the book scheme as written here (OnBookScheme moves it)
  std::string body;     // what is served: "" for no entry
};

// Addresses of PageRequestBook and the entry the page-name rule picks for each.
inline std::vector<PageNameCase> PageNameCases() {
  const auto at = [](std::string_view page) { return BookAddressOf(page); };
  return {
      {at("images/logo.gif"), "GIF89a-logo"},
      {at("IMAGES/LOGO.GIF"), "GIF89a-logo"},
      {at("images%5Clogo.gif"), "GIF89a-logo"},  // a Windows book's "\"
      {at("my%20page.html"), "spaced"},
      {at("a%2Bb.html"), ""},  // every escape is decoded: this is A+B.HTML
      {at("a%252Bb.html"), "escaped"},
      {at("page.html?x=1"), "plain page"},  // the query is not part of the name
      {at("page.html#top"), "plain page"},
      {at("page.html?q=a#b?c"), "plain page"},
      {at("ten.html"), "0123456789"},
      {"EBOOK://PAGES/ten.html", "0123456789"},  // capitalised prefix still accepted
      {at("missing.html"), ""},
      {at(""), ""},
      {at("#only"), ""},
      {at("../../../../etc/passwd"), ""},
      {at(std::string("ten.html\0x", 10)), ""},
      {at("ten.html%00x"), ""},
      {at("\xB6TEN.HTML"), ""},
      {at("%B6TEN.HTML"), ""},
      {at(std::string(100000, 'A')), ""},
  };
}

}  // namespace ebook::test
