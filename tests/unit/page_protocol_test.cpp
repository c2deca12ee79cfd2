/*
 * Drives the page protocol through whole requests and checks what a caller sees: return codes,
 * sink reports and bytes. The fixture builds a small book image with one damaged entry and
 * registers the protocol. A handler test starts a PageProtocolHandler on an address with a
 * LogSink, reads until kSFalse and compares the sink's log. A later test asks AnswerPageRequest
 * for the whole reply without a handler, and table-driven tests check name decoding and MIME types
 * without a book.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestBook.h"
#include "TestPlatform.h"
#include "container/BookImage.h"
#include "delivery/BookAddress.h"
#include "delivery/PageMime.h"
#include "delivery/PageProtocolHandler.h"
#include "delivery/PageRequest.h"

namespace ebook {
namespace {

// Turns each callback into one line of text, so a single comparison covers the order, number and
// arguments of the reports. An empty text leaves a result line that ends in a space, as in "result
// 0 0 ".
class LogSink : public ProtocolSink {
 public:
  void ReportData(std::uint32_t flags, std::uint64_t progress, std::uint64_t max) override {
    log.push_back("data " + std::to_string(flags) + " " + std::to_string(progress) + " " +
                  std::to_string(max));
  }
  void ReportResult(HResult result, std::uint32_t error, std::string_view text) override {
    log.push_back("result " + std::to_string(result) + " " + std::to_string(error) + " " +
                  std::string(text));
  }
  std::vector<std::string> log;
};

// A non-empty `before` moves the book prefix away from the start of the address, which must then
// be declined. `page` is added without escaping, so callers write %20 themselves.
std::string Addr(std::string_view page, std::string_view before = {}) {
  std::string address(before);
  address += kBookPrefix;
  address += page;
  return address;
}

class PageProtocolTest : public ::testing::Test {
 protected:
  PageProtocolTest() {
    // A%2BB.HTML is stored with its percent sign, so only an address that spells it a%252Bb.html
    // reaches it after one round of decoding.
    std::string bytes = test::MakeImage({
        {"IMAGES/LOGO.GIF", "GIF89a-logo"},
        {"MY PAGE.HTML", "spaced"},
        {"A%2BB.HTML", "escaped"},
        {"PAGE.HTML", "plain page"},
        {"TEN.HTML", "0123456789"},
    });
    // Only the last byte, part of the trailing checksum, is changed. The compressed data stays
    // whole, so the entry is found and unpacked before the check can fail.
    std::string damaged = test::Deflate("a damaged page");
    damaged.back() ^= 0x55;  // the Adler-32 check fails
    bytes += test::RawEntry("BAD.HTML", damaged);
    image_.Assign(std::move(bytes));
    registry_.RegisterPageProtocol();
  }

  // Starts a handler on `address` and reads the whole response 3 bytes at a time.
  std::string Fetch(const std::string& address, HResult expectStart = kSOk) {
    PageProtocolHandler handler(image_, registry_);
    // Kept in the fixture so that the caller can read the log after the handler is gone; the next
    // fetch replaces it.
    sink_ = std::make_shared<LogSink>();
    EXPECT_EQ(handler.Start(address, sink_), expectStart) << address;
    std::string body;
    char buf[3];
    std::size_t got = 0;
    // The limit keeps a handler that never returns kSFalse from hanging the test. It allows 300
    // bytes, while the longest body fetched here has 11 and takes four reads: 3, 3, 3 and 2.
    for (int guard = 0; guard < 100; ++guard) {
      const HResult r = handler.Read(buf, sizeof buf, got);
      // Append before looking at the result, because kSFalse can come together with the last
      // bytes. Leaving the loop first would lose the final 1 of 10 bytes.
      body.append(buf, got);
      if (r == kSFalse) break;
    }
    handler.Terminate();
    return body;
  }

  BookImage image_;
  PageProtocolRegistry registry_;
  std::shared_ptr<LogSink> sink_;
};

TEST_F(PageProtocolTest, DeclinesAddressesOutsideTheBookAndTouchesNothing) {
  const std::vector<std::string> declined = {
      "http://www.example.com/INDEX.HTML",
      "ebook://other/TEN.HTML",
      "ebook://other/pages/TEN.HTML",  // the host only later
      Addr("TEN.HTML", "http://example.com/"),
      "ebook://pages",  // no slash after the host
      "ebook://pagesx/TEN.HTML",
      Addr("TEN.HTML", " "),
      "",
  };
  for (const std::string& address : declined) {
    PageProtocolHandler handler(image_, registry_);
    auto sink = std::make_shared<LogSink>();
    EXPECT_EQ(handler.Start(address, sink), kInetEUseDefaultProtocolHandler) << address;
    EXPECT_TRUE(sink->log.empty()) << address;
    EXPECT_EQ(sink.use_count(), 1) << "a declining handler keeps no sink: " << address;
    char buf[16];
    // No read into this buffer can give 99, so the zero below proves that Read sets the count even
    // when it has nothing to deliver.
    std::size_t got = 99;
    EXPECT_EQ(handler.Read(buf, sizeof buf, got), kSFalse);
    EXPECT_EQ(got, 0u);
  }
}

TEST_F(PageProtocolTest, PageNameRuleSelectsTheEntry) {
  const struct {
    // A std::string keeps the zero byte in one of the addresses. A C string would be cut there to
    // ten.html, which exists, and the case would test nothing.
    std::string address;
    std::string body;
  } cases[] = {
      {Addr("images/logo.gif"), "GIF89a-logo"},
      {Addr("IMAGES/LOGO.GIF"), "GIF89a-logo"},
      {Addr("images%5Clogo.gif"), "GIF89a-logo"},  // a Windows book's "\"
      {Addr("my%20page.html"), "spaced"},
      {Addr("a%2Bb.html"), ""},  // every escape is decoded: this is A+B.HTML
      {Addr("a%252Bb.html"), "escaped"},
      {Addr("page.html?x=1"), "plain page"},  // the query is not part of the name
      {Addr("page.html#top"), "plain page"},
      {Addr("page.html?q=a#b?c"), "plain page"},
      {Addr("ten.html"), "0123456789"},
      {"EBOOK://PAGES/ten.html", "0123456789"},  // capitalised prefix still accepted
      {Addr("missing.html"), ""},
      {Addr(""), ""},
      {Addr("#only"), ""},
      {Addr("../../../../etc/passwd"), ""},
      {Addr(std::string("ten.html\0x", 10)), ""},
      {Addr("ten.html%00x"), ""},
      {Addr("\xB6TEN.HTML"), ""},
      {Addr("%B6TEN.HTML"), ""},
      {Addr(std::string(100000, 'A')), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fetch(test::OnBookScheme(c.address, kBookScheme)), c.body) << c.address;
    const std::string size = std::to_string(c.body.size());
    // The full size is given both as progress and as maximum, in one report: "GIF89a-logo" logs
    // "data 13 11 11". A name that matches no entry logs the same two lines with sizes of 0.
    EXPECT_EQ(sink_->log, (std::vector<std::string>{"data 13 " + size + " " + size, "result 0 0 "}))
        << c.address;
  }
}

TEST(PageNameFromAddress, PathDecodedWithoutQueryOrFragment) {
  // The query and fragment must be cut off before escapes are decoded; otherwise a%23b.html would
  // end at "a". Letter case is kept here, since matching names without regard to case is left to
  // the lookup.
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

TEST_F(PageProtocolTest, ReadResultsFollowBytesDelivered) {
  // kSFalse accompanies the read that delivers the last byte, not just the empty read after it.
  // With a count of 4, ten bytes come as 4, 4 and 2, and the 2 already carries kSFalse. A count of
  // 0 returns kSOk each time because data is still waiting.
  const struct {
    std::size_t count;
    std::vector<std::pair<std::size_t, HResult>> reads;
  } cases[] = {
      {4, {{4, kSOk}, {4, kSOk}, {2, kSFalse}, {0, kSFalse}}},
      {10, {{10, kSFalse}, {0, kSFalse}}},
      {64, {{10, kSFalse}, {0, kSFalse}}},
      {0, {{0, kSOk}, {0, kSOk}}},
  };
  for (const auto& c : cases) {
    PageProtocolHandler handler(image_, registry_);
    ASSERT_EQ(handler.Start(Addr("ten.html"), std::make_shared<LogSink>()), kSOk);
    std::string body;
    for (const auto& [bytes, result] : c.reads) {
      // Must be at least as large as the biggest count in the table, which is passed to Read as
      // the buffer size.
      char buf[64] = {};
      std::size_t got = 99;
      EXPECT_EQ(handler.Read(buf, c.count, got), result) << "count " << c.count;
      EXPECT_EQ(got, bytes) << "count " << c.count;
      body.append(buf, got);
    }
    if (c.count > 0) {
      EXPECT_EQ(body, "0123456789");
    }
  }
}

TEST_F(PageProtocolTest, MissingOrUnservedPageIsACompleteEmptyResponse) {
  for (bool served : {true, false}) {
    PageProtocolRegistry registry;
    if (served) registry.RegisterPageProtocol();
    PageProtocolHandler handler(image_, registry);
    auto sink = std::make_shared<LogSink>();
    // ten.html is in the book, so its empty response can come only from the registry that was
    // never registered. The other round asks a registered one for a name the book lacks.
    const std::string page = served ? "nothing.html" : "ten.html";
    ASSERT_EQ(handler.Start(Addr(page), sink), kSOk);
    EXPECT_EQ(sink->log, (std::vector<std::string>{"data 13 0 0", "result 0 0 "}));
    char buf[16];
    std::size_t got = 99;
    EXPECT_EQ(handler.Read(buf, sizeof buf, got), kSFalse);
    EXPECT_EQ(got, 0u);
  }
}

// Unlike a missing page, a damaged one makes Start itself fail, and the sink gets a result with no
// data report before it.
TEST_F(PageProtocolTest, DamagedEntryFailsWithoutData) {
  PageProtocolHandler handler(image_, registry_);
  auto sink = std::make_shared<LogSink>();
  EXPECT_EQ(handler.Start(Addr("bad.html"), sink), kInetEDownloadFailure);
  // This has to stop the test on a mismatch, because log[0] is read next and the log might be
  // empty.
  ASSERT_EQ(sink->log.size(), 1u);
  EXPECT_EQ(sink->log[0], "result " + std::to_string(kInetEDownloadFailure) + " 0 data error");
  char buf[16];
  std::size_t got = 99;
  EXPECT_EQ(handler.Read(buf, sizeof buf, got), kSFalse);
  EXPECT_EQ(got, 0u);
}

TEST_F(PageProtocolTest, TerminateReleasesSinkAndResponse) {
  PageProtocolHandler handler(image_, registry_);
  auto sink = std::make_shared<LogSink>();
  ASSERT_EQ(handler.Start(Addr("ten.html"), sink), kSOk);
  // One reference is the test's and the other the handler's. The count must drop on Terminate,
  // while the handler object is still alive.
  EXPECT_EQ(sink.use_count(), 2);
  EXPECT_EQ(handler.Terminate(), kSOk);
  EXPECT_EQ(sink.use_count(), 1);
  char buf[16];
  std::size_t got = 99;
  EXPECT_EQ(handler.Read(buf, sizeof buf, got), kSFalse);
  EXPECT_EQ(got, 0u);
  // A repeated Terminate has nothing left to release and still succeeds.
  EXPECT_EQ(handler.Terminate(), kSOk);
}

TEST_F(PageProtocolTest, AnswerPageRequestGivesWholeReply) {
  PageReply r = AnswerPageRequest(image_, registry_, Addr("images/logo.gif?v=2"));
  EXPECT_EQ(r.status, PageReply::Status::kServed);
  EXPECT_EQ(r.bytes, "GIF89a-logo");  // the query is ignored for lookup
  // The reply carries the name decoded from the address, not the stored spelling IMAGES/LOGO.GIF.
  EXPECT_EQ(r.pageName, "images/logo.gif");
  EXPECT_EQ(r.mimeType, "image/gif");

  r = AnswerPageRequest(image_, registry_, Addr("my%20page.html"));
  EXPECT_EQ(r.status, PageReply::Status::kServed);
  EXPECT_EQ(r.bytes, "spaced");
  EXPECT_EQ(r.pageName, "my page.html");
  EXPECT_EQ(r.mimeType, "text/html");

  r = AnswerPageRequest(image_, registry_, Addr("BAD.HTML"));
  EXPECT_EQ(r.status, PageReply::Status::kFailed);
  EXPECT_EQ(r.bytes, "");
  EXPECT_EQ(r.error, "data error");

  EXPECT_EQ(AnswerPageRequest(image_, registry_, "ebook://elsewhere/TEN.HTML").status,
            PageReply::Status::kDeclined);

  // A missing page, and any page before the protocol is registered, is a
  // complete empty response.
  r = AnswerPageRequest(image_, registry_, Addr("MISSING.HTML"));
  EXPECT_EQ(r.status, PageReply::Status::kServed);
  EXPECT_EQ(r.bytes, "");
  const PageProtocolRegistry notYet;
  r = AnswerPageRequest(image_, notYet, Addr("TEN.HTML"));
  EXPECT_EQ(r.status, PageReply::Status::kServed);
  EXPECT_EQ(r.bytes, "");

  // Unregistering does not lead back to the state of `notYet`: served() stays true, and an
  // existing page is now declined instead of answered empty. Keep this step last, since it changes
  // the fixture's registry.
  registry_.UnregisterPageProtocol();
  EXPECT_TRUE(registry_.served());
  EXPECT_EQ(AnswerPageRequest(image_, registry_, Addr("ten.html")).status,
            PageReply::Status::kDeclined);
}

TEST(PageMime, ByExtension) {
  // The extension is taken after the query and fragment are dropped, so PAGE.PHP?F=A.HTML counts
  // as PHP. It must also belong to the last path part: the dot in DIR.HTML/README does not count.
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
  // Bytes that contain zeros need the explicit length; without it the bitmap case would shrink
  // from 14 bytes to 3. "BMW and others" starts with the same two letters as that bitmap but must
  // stay text, so those letters alone cannot decide.
  const struct {
    const char* name;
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
