/*
 * Builds the whole answer to one request in memory and hands it out in pieces. Start fills the
 * response and reports it to the sink before returning, Read moves through it, and Terminate drops
 * it. The sizes and the read position are set before the sink is called, so a Read made from
 * inside its callbacks finds the response complete.
 */
#include "delivery/ui/msw/PageProtocolHandler.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "common/AsciiText.h"
#include "container/BookImage.h"
#include "delivery/BookAddress.h"
#include "delivery/MissingPage.h"
#include "delivery/PageName.h"

namespace ebook {

PageProtocolHandler::PageProtocolHandler(const BookImage& image,
                                         const PageProtocolRegistry& registry)
    : image_(image), registry_(registry) {}

HResult PageProtocolHandler::Start(std::string_view address, std::shared_ptr<ProtocolSink> sink,
                                   bool navigation) {
  if (!IsBookAddress(address)) return kInetEUseDefaultProtocolHandler;

  bytesDelivered_ = 0;
  sink_ = std::move(sink);
  response_.clear();
  readPos_ = 0;
  responseSize_ = 0;
  holdsResponse_ = true;

  // Before the protocol is served the response stays empty, yet it is still reported as a success.
  if (registry_.served()) {
    // The browser must get an error for a damaged entry, never part of a page.
    try {
      std::string page;
      const std::string name = PageNameFromAddress(address);
      if (!GetPageEntry(image_, name, page) && navigation) page = MissingPageNotice(name);
      response_ = std::move(page);
    } catch (const std::exception& e) {
      // The response is still held, with size 0, so a Read after the failure ends at once with
      // kSFalse.
      response_.clear();
      if (sink_) sink_->ReportResult(kInetEDownloadFailure, 0, e.what());
      return kInetEDownloadFailure;
    }
  }
  responseSize_ = response_.size();

  if (sink_) {
    sink_->ReportData(kAllDataFlags, responseSize_, responseSize_);
    sink_->ReportResult(kSOk, 0, {});
  }
  return kSOk;
}

HResult PageProtocolHandler::Terminate() {
  holdsResponse_ = false;
  // Swapping with an empty string frees the page's memory, which clear() need not do.
  std::string().swap(response_);
  readPos_ = 0;
  sink_.reset();
  return kSOk;
}

HResult PageProtocolHandler::Read(void* buffer, std::size_t count, std::size_t& bytesRead) {
  bytesRead = 0;
  if (!holdsResponse_) return kSFalse;
  if (buffer != nullptr) {
    bytesRead = std::min(count, response_.size() - readPos_);
    if (bytesRead > 0) std::memcpy(buffer, response_.data() + readPos_, bytesRead);
    readPos_ += bytesRead;
  }
  // The end is told along with the last bytes: 10 bytes read 4 at a time give 4 and kSOk, 4 and
  // kSOk, then 2 and kSFalse. An empty response gives kSFalse on the first call, and a null buffer
  // moves nothing forward.
  bytesDelivered_ += bytesRead;
  return bytesDelivered_ >= responseSize_ ? kSFalse : kSOk;
}

}  // namespace ebook
