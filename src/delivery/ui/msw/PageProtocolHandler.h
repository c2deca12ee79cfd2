#pragma once
// The handler that answers the WebBrowser control's requests for the book's
// pages from the book image in memory, in the shape urlmon calls it
// (BookProtocol wraps it in the COM interface). One handler serves one
// request: Start decides whether the address is the book's and builds the
// whole response at once, Read hands it out, Terminate lets go of it.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "delivery/PageProtocolRegistry.h"
#include "delivery/PageRequest.h"
#include "delivery/ui/msw/ProtocolResult.h"

namespace ebook {

class BookImage;

class PageProtocolHandler {
 public:
  // Both must outlive the handler.
  PageProtocolHandler(const BookImage& image, const PageProtocolRegistry& registry);

  // Declines (kInetEUseDefaultProtocolHandler, nothing touched, the sink not
  // called) an address that is not the book's. Otherwise builds the response
  // (the entry's bytes once the protocol is served, 0 bytes before), reports
  // all data available and success, and returns kSOk. A missing entry is a
  // complete 0-byte response, or the missing-page notice (MissingPage.h)
  // for a navigation (`navigation`: the pane let a page or frame go there).
  // An entry that cannot be inflated reports
  // kInetEDownloadFailure with the error's message and no data, and returns it.
  HResult Start(std::string_view address, std::shared_ptr<ProtocolSink> sink,
                bool navigation = false);
  // Releases the response and the sink.
  HResult Terminate();
  // Copies up to `count` next bytes of the response into `buffer`. kSFalse
  // once every byte has been delivered (also for all later reads, and for a
  // handler that holds no response), else kSOk.
  HResult Read(void* buffer, std::size_t count, std::size_t& bytesRead);

  std::size_t responseSize() const { return responseSize_; }

 private:
  const BookImage& image_;
  const PageProtocolRegistry& registry_;
  std::size_t bytesDelivered_ = 0;
  std::size_t responseSize_ = 0;
  std::shared_ptr<ProtocolSink> sink_;
  // The response stream: its bytes and read position, while held.
  bool holdsResponse_ = false;
  std::string response_;
  std::size_t readPos_ = 0;
};

}  // namespace ebook
