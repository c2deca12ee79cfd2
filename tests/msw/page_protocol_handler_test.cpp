// The page protocol's handler as urlmon drives it: Start builds the whole
// response and reports it to the sink, Read hands it out, Terminate lets go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PageRequestCases.h"
#include "TestBook.h"
#include "TestPlatform.h"
#include "container/BookImage.h"
#include "delivery/BookAddress.h"
#include "delivery/PageProtocolRegistry.h"
#include "delivery/ui/msw/PageProtocolHandler.h"

namespace ebook {
namespace {

// Drives a PageProtocolHandler directly through Start, Read and Terminate, with no browser control
// involved. Each handler is built on a book image and a registry, normally the fixture's, whose
// constructor fills the image and registers the protocol before a test body runs. LogSink turns
// each report into one line of text, so a test can compare the order and the values of the reports
// as plain strings. Fetch runs the whole cycle for tests that need a complete body and leaves its
// sink in sink_ for checks on the log afterwards.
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

std::string Addr(std::string_view page, std::string_view before = {}) {
  return test::BookAddressOf(page, before);
}

// Handlers are locals of the tests or of Fetch, so they are gone before image_ and registry_,
// which they are constructed with.
class PageProtocolTest : public ::testing::Test {
 protected:
  PageProtocolTest() {
    image_.Assign(test::PageRequestBook());
    registry_.RegisterPageProtocol();
  }

  // Starts a handler on `address` and reads the whole response 3 bytes at a time.
  std::string Fetch(const std::string& address, HResult expectStart = kSOk) {
    PageProtocolHandler handler(image_, registry_);
    // A new sink for each fetch keeps reports of an earlier address out of the log.
    sink_ = std::make_shared<LogSink>();
    EXPECT_EQ(handler.Start(address, sink_), expectStart) << address;
    std::string body;
    char buf[3];
    std::size_t got = 0;
    // The guard ends the loop if kSFalse never comes; it also caps a body at 100 reads of 3 bytes,
    // 300 in all.
    for (int guard = 0; guard < 100; ++guard) {
      const HResult r = handler.Read(buf, sizeof buf, got);
      // Append before looking at the result, since kSFalse can arrive together with the last
      // bytes: a ten-byte page comes as 3, 3, 3 and 1, the last with kSFalse.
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
  for (const std::string& address : test::AddressesOutsideTheBook()) {
    PageProtocolHandler handler(image_, registry_);
    auto sink = std::make_shared<LogSink>();
    EXPECT_EQ(handler.Start(address, sink), kInetEUseDefaultProtocolHandler) << address;
    EXPECT_TRUE(sink->log.empty()) << address;
    EXPECT_EQ(sink.use_count(), 1) << "a declining handler keeps no sink: " << address;
    char buf[16];
    // A nonzero start value shows that Read itself sets the count to 0.
    std::size_t got = 99;
    EXPECT_EQ(handler.Read(buf, sizeof buf, got), kSFalse);
    EXPECT_EQ(got, 0u);
  }
}

TEST_F(PageProtocolTest, PageNameRuleSelectsTheEntry) {
  for (const auto& c : test::PageNameCases()) {
    EXPECT_EQ(Fetch(test::OnBookScheme(c.address, kBookScheme)), c.body) << c.address;
    const std::string size = std::to_string(c.body.size());
    // Comparing the whole log also fixes the order and number of reports: one data line with
    // progress equal to the maximum, then the result. The result line ends in a space because its
    // text is empty.
    EXPECT_EQ(sink_->log, (std::vector<std::string>{"data 13 " + size + " " + size, "result 0 0 "}))
        << c.address;
  }
}

TEST_F(PageProtocolTest, ReadResultsFollowBytesDelivered) {
  // Each row gives a buffer size and the expected outcome of successive reads of a ten-byte page.
  // kSFalse comes with the read that empties the response, not the one after: size 4 gives 4, 4,
  // then 2 with kSFalse. A zero-size read takes nothing, so bytes remain and it stays kSOk.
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
      char buf[64] = {};
      std::size_t got = 99;
      EXPECT_EQ(handler.Read(buf, c.count, got), result) << "count " << c.count;
      EXPECT_EQ(got, bytes) << "count " << c.count;
      body.append(buf, got);
    }
    // Zero-size reads never collect the body, so there is nothing to compare.
    if (c.count > 0) {
      EXPECT_EQ(body, "0123456789");
    }
  }
}

TEST_F(PageProtocolTest, MissingOrUnservedPageIsACompleteEmptyResponse) {
  // The first pass asks a registered registry for a page the book lacks; the second asks for an
  // existing page through a registry where nothing was registered. Both must look the same to the
  // caller.
  for (bool served : {true, false}) {
    PageProtocolRegistry registry;
    if (served) registry.RegisterPageProtocol();
    PageProtocolHandler handler(image_, registry);
    auto sink = std::make_shared<LogSink>();
    const std::string page = served ? "nothing.html" : "ten.html";
    ASSERT_EQ(handler.Start(Addr(page), sink), kSOk);
    EXPECT_EQ(sink->log, (std::vector<std::string>{"data 13 0 0", "result 0 0 "}));
    char buf[16];
    std::size_t got = 99;
    EXPECT_EQ(handler.Read(buf, sizeof buf, got), kSFalse);
    EXPECT_EQ(got, 0u);
  }
}

// A navigation to a page the book lacks gets a short page that names it; a
// page that is there, or a request that is no navigation, is answered as ever.
TEST_F(PageProtocolTest, ANavigationToAMissingPageGetsTheNotice) {
  const struct {
    const char* page;
    bool navigation;
    bool notice;
  } cases[] = {
      {"nothing.html", true, true}, {"nothing.html", false, false}, {"ten.html", true, false}};
  for (const auto& c : cases) {
    PageProtocolHandler handler(image_, registry_);
    auto sink = std::make_shared<LogSink>();
    ASSERT_EQ(handler.Start(Addr(c.page), sink, c.navigation), kSOk);
    // Sized from the response, so that a single Read can take all of it.
    std::string body(handler.responseSize(), '\0');
    std::size_t got = 0;
    handler.Read(body.data(), body.size(), got);
    EXPECT_EQ(body.find("not in the book") != std::string::npos, c.notice) << c.page;
    if (c.notice) {
      EXPECT_NE(body.find(c.page), std::string::npos);
    }
  }
}

TEST_F(PageProtocolTest, DamagedEntryFailsWithoutData) {
  PageProtocolHandler handler(image_, registry_);
  auto sink = std::make_shared<LogSink>();
  EXPECT_EQ(handler.Start(Addr("bad.html"), sink), kInetEDownloadFailure);
  // Exactly one entry means no data report came before the failure; the assertion also guards the
  // index below.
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
  // One reference is the test's own, the other the handler's.
  EXPECT_EQ(sink.use_count(), 2);
  EXPECT_EQ(handler.Terminate(), kSOk);
  EXPECT_EQ(sink.use_count(), 1);
  char buf[16];
  std::size_t got = 99;
  // None of the ten bytes had been read, so an immediate end shows that Terminate dropped the
  // response.
  EXPECT_EQ(handler.Read(buf, sizeof buf, got), kSFalse);
  EXPECT_EQ(got, 0u);
  // A second Terminate, with nothing left to release, must still succeed.
  EXPECT_EQ(handler.Terminate(), kSOk);
}

}  // namespace
}  // namespace ebook
