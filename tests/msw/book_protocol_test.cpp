// The book's handler in the http name space, reached through urlmon's
// asynchronous binding as the WebBrowser control reaches it.
#include <gtest/gtest.h>
// clang-format off
#include <wx/msw/wrapwin.h>
#include <urlmon.h>
// clang-format on

#include <string>
#include <vector>

#include "MswTestSupport.h"
#include "TestBook.h"
#include "container/BookImage.h"
#include "delivery/BookAddress.h"
#include "delivery/PageProtocolRegistry.h"
#include "delivery/ui/PagePane.h"
#include "delivery/ui/msw/BookProtocol.h"
#include "delivery/ui/msw/ComObject.h"
#include "platform/windows/WindowsText.h"

namespace ebook {
namespace {

// Reads what a binding delivers, a few KiB at a time, and how it ended.
class Download : public ComObject<IBindStatusCallback> {
 public:
  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return S_OK; }
  // The result is stored before the flag that Fetch waits on. This also comes for a binding that
  // failed.
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR) override {
    result_ = result;
    done_ = true;
    return S_OK;
  }
  // urlmon passes the structure's size in cbSize, so it is saved across the clearing and put back.
  // The flags ask for an asynchronous binding that this side reads at its own pace, and keep the
  // cache out of it so that a repeated fetch is not answered from there.
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override {
    *flags = BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE | BINDF_PULLDATA | BINDF_NOWRITECACHE |
             BINDF_GETNEWESTVERSION;
    const ULONG size = info->cbSize;
    ZeroMemory(info, size);
    info->cbSize = size;
    info->dwBindVerb = BINDVERB_GET;
    return S_OK;
  }
  // Reads until the stream has no more for now, which in pull mode is what brings the next
  // notification. Bytes are added before the result is looked at, so a last short read is not
  // lost. The medium stays the caller's and is not released here.
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM* medium) override {
    if (!medium || medium->tymed != TYMED_ISTREAM || !medium->pstm) return S_OK;
    char buffer[4096];
    for (;;) {
      ULONG got = 0;
      const HRESULT result = medium->pstm->Read(buffer, sizeof buffer, &got);
      body_.append(buffer, got);
      if (got > 0) ++reads_;
      if (result != S_OK || got == 0) break;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

  // Read by Fetch once the binding is over. E_PENDING stands until a result has come.
  bool done_ = false;
  HRESULT result_ = E_PENDING;
  std::string body_;
  // Counts the reads that brought bytes, not the empty one that ends a round.
  int reads_ = 0;
};

// The defaults describe a fetch that never got as far as binding.
struct Fetched {
  bool ended = false;
  HRESULT result = E_PENDING;
  std::string body;
  int reads = 0;
};

// Binds the address to a stream and pumps messages until the binding ends, since urlmon calls back
// through this thread's message queue. If the wait runs out, `ended` stays false.
Fetched Fetch(const std::string& address) {
  Fetched fetched;
  IMoniker* moniker = nullptr;
  if (FAILED(CreateURLMonikerEx(nullptr, WideFromUtf8(address).c_str(), &moniker, URL_MK_UNIFORM)))
    return fetched;
  // The reference held here keeps the object alive after urlmon has let go of it, so its fields
  // can still be read.
  auto* download = new Download;
  IBindCtx* context = nullptr;
  CreateAsyncBindCtx(0, download, nullptr, &context);
  IStream* stream = nullptr;
  const HRESULT bound =
      moniker->BindToStorage(context, nullptr, IID_IStream, reinterpret_cast<void**>(&stream));
  if (SUCCEEDED(bound)) test::PumpUntil([&] { return download->done_; });
  // Without an end notification the binding call's own result is reported. Everything is copied
  // before the releases below.
  fetched = {download->done_, download->done_ ? download->result_ : bound, download->body_,
             download->reads_};
  if (stream) stream->Release();
  context->Release();
  moniker->Release();
  download->Release();
  return fetched;
}

// The image and the registration are shared by the whole suite, so a test that stops the serving
// has to start it again.
class BookProtocolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    large_ = std::string(1 << 20, 'x');
    // Marks the megabyte of x at uneven steps, so that a lost or repeated block shows: offset 997
    // gets 997 % 251 = 244.
    for (std::size_t i = 0; i < large_.size(); i += 997) large_[i] = static_cast<char>(i % 251);
    image_ = new BookImage;
    // NUL.BIN is given its length of 6, as the text would otherwise end at its first zero byte.
    image_->Assign(test::MakeImage({
        {"PAGE.HTM", "<p>a page</p>"},
        {"NUL.BIN", std::string("a\0b\0\0c", 6)},
        {"LARGE.BIN", large_},
        {"MY PAGE.HTM", "spaced"},
        {"Q?X#Y.HTM", "odd name"},
    }));
    registry_ = new PageProtocolRegistry;
    registry_->RegisterPageProtocol();
    ServeBookPages(*image_, *registry_);
  }
  static void TearDownTestSuite() {
    // Serving ends before the registry and the image it was started with are deleted.
    StopServingBookPages(*registry_);
    delete registry_;
    delete image_;
  }

  static std::string large_;
  static BookImage* image_;
  static PageProtocolRegistry* registry_;
};

std::string BookProtocolTest::large_;
BookImage* BookProtocolTest::image_ = nullptr;
PageProtocolRegistry* BookProtocolTest::registry_ = nullptr;

TEST_F(BookProtocolTest, AnswersTheBookHostThroughAsynchronousBinding) {
  const std::string prefix(kBookPrefix);
  struct Case {
    std::string address;
    std::string body;
  };
  const std::vector<Case> cases = {
      {prefix + "PAGE.HTM", "<p>a page</p>"},
      {prefix + "page.htm", "<p>a page</p>"},  // names have no case
      {prefix + "NUL.BIN", std::string("a\0b\0\0c", 6)},
      {prefix + "MY%20PAGE.HTM", "spaced"},
      {prefix + "Q%3FX%23Y.HTM", "odd name"},  // escaped "?" and "#" belong to the name
      {prefix + "PAGE.HTM?x=1#part", "<p>a page</p>"},
      {prefix + "MISSING.HTM", ""},  // a complete empty answer
  };
  for (const Case& c : cases) {
    // The body alone does not prove who answered, least of all when it is empty, so the handler's
    // counter must also rise by exactly one per fetch.
    const int before = BookRequestsAnswered();
    const Fetched got = Fetch(c.address);
    EXPECT_TRUE(got.ended) << c.address;
    EXPECT_EQ(got.result, S_OK) << c.address;
    EXPECT_EQ(got.body, c.body) << c.address;
    EXPECT_EQ(BookRequestsAnswered(), before + 1) << c.address;
  }
}

TEST_F(BookProtocolTest, HandsOutALargeEntryInManyReads) {
  const Fetched got = Fetch(std::string(kBookPrefix) + "LARGE.BIN");
  EXPECT_EQ(got.result, S_OK);
  EXPECT_TRUE(got.body == large_) << got.body.size();
  // With a 4096 byte buffer the 1048576 bytes take at least 256 reads.
  EXPECT_GT(got.reads, 100);
}

TEST_F(BookProtocolTest, DeclinesOtherHosts) {
  // The system's handler takes them; none is reachable here, so they fail,
  // but never through ours.
  for (const char* address : {"http://example.invalid/PAGE.HTM", "http://pagesx/PAGE.HTM",
                              "http://other/pages/PAGE.HTM"}) {
    // "pages" also appears as the start of a longer host name and as a folder under another host.
    // An unchanged counter shows that neither was taken for the book.
    const int before = BookRequestsAnswered();
    const Fetched got = Fetch(address);
    EXPECT_NE(got.body, "<p>a page</p>") << address;
    EXPECT_EQ(BookRequestsAnswered(), before) << address;
  }
}

TEST_F(BookProtocolTest, AfterStoppingTheBookHostIsNotAnswered) {
  StopServingBookPages(*registry_);
  const int before = BookRequestsAnswered();
  const Fetched got = Fetch(std::string(kBookPrefix) + "PAGE.HTM");
  EXPECT_NE(got.body, "<p>a page</p>");
  EXPECT_EQ(BookRequestsAnswered(), before);
  // Puts the shared state back for the other tests, and the fetch after it shows that serving can
  // be resumed.
  ServeBookPages(*image_, *registry_);
  EXPECT_EQ(Fetch(std::string(kBookPrefix) + "PAGE.HTM").body, "<p>a page</p>");
}

}  // namespace
}  // namespace ebook
