/*
 * Follows a book address to its reply. The fixture pairs a test book with a registry that has the
 * page protocol registered, and its tests send addresses through AnswerPageRequest, then read the
 * status, bytes and other fields of the PageReply. The registry's state counts as much as the
 * book's content, since it decides whether an existing page is answered with its bytes. The other
 * tests call the steps around a request directly: address to page name, the notice for a missing
 * page, and the MIME type by name or by content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PageRequestCases.h"
#include "TestBook.h"
#include "TestPlatform.h"
#include "container/BookImage.h"
#include "delivery/BookAddress.h"
#include "delivery/MissingPage.h"
#include "delivery/PageMime.h"
#include "delivery/PageRequest.h"

namespace ebook {
namespace {

std::string Addr(std::string_view page, std::string_view before = {}) {
  return test::BookAddressOf(page, before);
}

// A book with plain, spaced, escaped and damaged entries; its pages are served.
class PageRequestTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so one test can unregister the protocol without
  // affecting the next. Registration has to come before the first request: until then a page that
  // exists is answered with no bytes.
  PageRequestTest() {
    image_.Assign(test::PageRequestBook());
    registry_.RegisterPageProtocol();
  }

  PageReply Answer(const std::string& address) {
    return AnswerPageRequest(image_, registry_, address);
  }

  BookImage image_;
  PageProtocolRegistry registry_;
};

TEST_F(PageRequestTest, DeclinesAddressesOutsideTheBook) {
  for (const std::string& address : test::AddressesOutsideTheBook()) {
    const PageReply reply = Answer(address);
    EXPECT_EQ(reply.status, PageReply::Status::kDeclined) << address;
    EXPECT_EQ(reply.bytes, "") << address;
  }
}

// The body shows which entry the name selected, so serving the wrong page fails here even when the
// status is right.
TEST_F(PageRequestTest, PageNameRuleSelectsTheEntry) {
  for (const auto& c : test::PageNameCases()) {
    const PageReply reply = Answer(test::OnBookScheme(c.address, kBookScheme));
    EXPECT_EQ(reply.status, PageReply::Status::kServed) << c.address;
    EXPECT_EQ(reply.bytes, c.body) << c.address;
  }
}

// The query and fragment are cut before the path is decoded. In "a%23b.html" there is no "#" to
// cut at, and decoding then gives "a#b.html"; decoding first would leave only "a". Decoding is a
// single pass, so "%2520" becomes "%20" and not a space. Backslashes turn into "/" whether they
// arrive plain or as "%5C".
TEST(PageNameFromAddress, PathDecodedWithoutQueryOrFragment) {
  const struct {
    std::string address, name;
  } cases[] = {
      {"ebook://pages/my%20page.html", "my page.html"},
      {"ebook://pages/%20%20x%20", "  x "},
      {"ebook://pages/%2520", "%20"},  // decoded once
      {"ebook://pages/a%2Bb.html", "a+b.html"},
      {"ebook://pages/page.html?x=1#f", "page.html"},
      {"ebook://pages/page.html#f?x=1", "page.html"},
      {"ebook://pages/a%23b.html", "a#b.html"},  // an escaped "#" is part of the name
      {"ebook://pages/sub\\page.htm", "sub/page.htm"},
      {"ebook://pages/sub%5Cpage.htm", "sub/page.htm"},
      {"ebook://pages/caf%C3%A9.htm", "caf\xC3\xA9.htm"},
      {"ebook://pages/%22q%22%3C%3E%7B%7D%60.htm", "\"q\"<>{}`.htm"},
      {"ebook://pages/100%.htm", "100%.htm"},  // a "%" without two digits stays
      {"ebook://pages/pages/x.html", "pages/x.html"},
      {"EBOOK://PAGES/pages/x.html", "pages/x.html"},  // capitals: the text after the prefix
      {"ebook://pages/", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PageNameFromAddress(test::OnBookScheme(c.address, kBookScheme)), c.name) << c.address;
}

TEST_F(PageRequestTest, AnswerPageRequestGivesWholeReply) {
  PageReply r = AnswerPageRequest(image_, registry_, Addr("images/logo.gif?v=2"));
  EXPECT_EQ(r.status, PageReply::Status::kServed);
  EXPECT_EQ(r.bytes, "GIF89a-logo");  // the query is ignored for lookup
  EXPECT_EQ(r.pageName, "images/logo.gif");
  EXPECT_EQ(r.mimeType, "image/gif");

  r = AnswerPageRequest(image_, registry_, Addr("my%20page.html"));
  EXPECT_EQ(r.status, PageReply::Status::kServed);
  EXPECT_EQ(r.bytes, "spaced");
  EXPECT_EQ(r.pageName, "my page.html");
  EXPECT_EQ(r.mimeType, "text/html");

  // A damaged entry is a failure with an error text, unlike a missing page, which counts as
  // served.
  r = AnswerPageRequest(image_, registry_, Addr("BAD.HTML"));
  EXPECT_EQ(r.status, PageReply::Status::kFailed);
  EXPECT_EQ(r.bytes, "");
  EXPECT_EQ(r.error, "data error");

  EXPECT_EQ(AnswerPageRequest(image_, registry_, "ebook://elsewhere/TEN.HTML").status,
            PageReply::Status::kDeclined);

  // A missing page, and any page before the protocol is registered, is a
  // complete empty response; only the missing one says it is missing (the
  // pane shows a notice where a frame navigates to it).
  r = AnswerPageRequest(image_, registry_, Addr("MISSING.HTML"));
  EXPECT_EQ(r.status, PageReply::Status::kServed);
  EXPECT_EQ(r.bytes, "");
  EXPECT_TRUE(r.missing);
  // The missing flag depends on the entry, not on the length asked for: TEN.HTML is present with
  // either value, and GONE.HTML is reported missing even with a length of 4.
  for (const std::size_t whole : {kWholeReply, std::size_t{4}})
    EXPECT_FALSE(AnswerPageRequest(image_, registry_, Addr("TEN.HTML"), whole).missing);
  EXPECT_TRUE(AnswerPageRequest(image_, registry_, Addr("GONE.HTML"), 4).missing);
  const PageProtocolRegistry notYet;
  r = AnswerPageRequest(image_, notYet, Addr("TEN.HTML"));
  EXPECT_EQ(r.status, PageReply::Status::kServed);
  EXPECT_EQ(r.bytes, "");
  EXPECT_FALSE(r.missing);

  // Unregistering does not return to the state before registration. A registry that was never
  // registered serves an empty reply, while this one declines, although served() stays true.
  registry_.UnregisterPageProtocol();
  EXPECT_TRUE(registry_.served());
  EXPECT_EQ(AnswerPageRequest(image_, registry_, Addr("ten.html")).status,
            PageReply::Status::kDeclined);
}

// The name is made valid UTF-8 and escaped before it goes into the markup. "\xC9T\xC9" is not
// valid UTF-8, because a letter follows the lead byte, so it is read as windows-1252 and each \xC9
// becomes \xC3\x89. Control characters are dropped.
TEST(MissingPage, TheNoticeNamesThePageEscaped) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"GONE.HTM", "<b>GONE.HTM</b>"},
      {"a<b>&\"c.htm", "<b>a&lt;b&gt;&amp;&quot;c.htm</b>"},
      {"caf\xC3\xA9.htm", "<b>caf\xC3\xA9.htm</b>"},      // UTF-8 as it is
      {"\xC9T\xC9.HTM", "<b>\xC3\x89T\xC3\x89.HTM</b>"},  // windows-1252 shown in UTF-8
      {"new\nline\x01.htm", "<b>newline.htm</b>"},
  };
  for (const auto& c : cases) {
    const std::string page = MissingPageNotice(c.name);
    EXPECT_NE(page.find(c.shown), std::string::npos) << page;
    EXPECT_NE(page.find("not in the book"), std::string::npos);
  }
}

// The extension is taken from the last path segment, after the query and fragment are cut, and its
// letter case is ignored. So "PAGE.PHP?F=A.HTML" is not HTML, and neither is "DIR.HTML/README",
// whose last segment has no dot.
TEST(PageMime, ByExtension) {
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"INDEX.HTML", "text/html"},
      {"index.htm", "text/html"},
      {"DIR/Page.HtMl", "text/html"},
      {"NOTES.TXT", "text/plain"},
      {"STYLE.CSS", "text/css"},
      {"APP.JS", "text/javascript"},
      {"IMAGES/LOGO.GIF", "image/gif"},
      {"A.JPG", "image/jpeg"},
      {"A.JPEG", "image/jpeg"},
      {"A.PNG", "image/png"},
      {"A.SVG", "image/svg+xml"},
      {"F.WOFF2", "font/woff2"},
      {"F.TTF", "font/ttf"},
      {"PAGE.HTML?X=1", "text/html"},
      {"PAGE.HTML#TOP", "text/html"},
      {"PAGE.PHP?F=A.HTML", "application/octet-stream"},
      {"PAGE.SHTML", "text/html"},
      {"PAGE.XHT", "application/xhtml+xml"},
      {"DIR.HTML/README", "application/octet-stream"},
      {"README", "application/octet-stream"},
      {"A.", "application/octet-stream"},
      {"A.EXE", "application/octet-stream"},
      {"", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(MimeTypeForName(c.name), c.type) << c.name;
}

// Entries whose extension the type table does not know are typed by their
// bytes, so they show instead of being refused as downloads.
TEST(PageMime, UnknownExtensionsAreTypedByContent) {
  const struct {
    const char* name;
    // A std::string, because some samples contain zero bytes. Those are built with an explicit
    // length, as a plain literal would end at the first zero. The "BM" pair shows why the length
    // matters: the 14-byte header is a bitmap, but "BMW and others" is text.
    std::string bytes;
    const char* type;
  } cases[] = {
      {"PAGE.PHP", "<html><body>x</body></html>", "text/html"},
      {"README", "  \r\n<!DOCTYPE HTML><p>x", "text/html"},
      {"BOM.ASP", "\xEF\xBB\xBF<TITLE>t</TITLE>", "text/html"},
      {"FRAG.INC", "before <a href='x'>link</a>", "text/html"},
      {"NOTES", "just words, caf\xE9 and na\xC3\xAFve", "text/plain"},
      {"EMPTY.DAT", "", "text/plain"},
      {"PIC.DAT", "\x89PNG\r\n\x1a\nrest", "image/png"},
      {"PIC", "GIF89a....", "image/gif"},
      {"PIC.X", "\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"PIC.Y", std::string("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0", 14), "image/bmp"},
      {"CARS", "BMW and others", "text/plain"},
      {"PIC.Z", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
      {"SHORT", "RIFF", "text/plain"},  // too short for any signature
      {"DRAW.X", "<?xml version='1.0'?><svg xmlns='x'/>", "image/svg+xml"},
      {"BLOB.BIN", std::string("\x01\x02\x00\x03", 4), "application/octet-stream"},
      // A known extension wins over the bytes.
      {"STYLE.CSS", "<html>", "text/css"},
      {"A.HTM", std::string("\0\0", 2), "text/html"},
  };
  for (const auto& c : cases) EXPECT_EQ(MimeTypeForContent(c.name, c.bytes), c.type) << c.name;
}

}  // namespace
}  // namespace ebook
