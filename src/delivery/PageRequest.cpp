#include "delivery/PageRequest.h"

#include <memory>

#include "delivery/PageMime.h"
#include "delivery/PageProtocolHandler.h"

namespace ebook {

namespace {

class RecordingSink : public ProtocolSink {
 public:
  void ReportData(std::uint32_t, std::uint64_t, std::uint64_t) override {}
  void ReportResult(HResult result, std::uint32_t, std::string_view text) override {
    result_ = result;
    text_.assign(text);
  }
  HResult result() const { return result_; }
  const std::string& text() const { return text_; }

 private:
  HResult result_ = kSOk;
  std::string text_;
};

}  // namespace

PageReply AnswerPageRequest(const BookImage& image, const PageProtocolRegistry& registry,
                            std::string_view address) {
  PageReply reply;
  // After unregistering, book addresses are no longer answered from the book.
  if (registry.served() && !registry.registered()) return reply;

  PageProtocolHandler handler(image, registry);
  auto sink = std::make_shared<RecordingSink>();
  const HResult started = handler.Start(address, sink);
  if (started == kInetEUseDefaultProtocolHandler) return reply;

  reply.pageName = PageNameFromAddress(address);
  if (started != kSOk || sink->result() != kSOk) {
    reply.status = PageReply::Status::kFailed;
    reply.error = sink->text().empty() ? "the page could not be read" : sink->text();
    handler.Terminate();
    return reply;
  }

  reply.status = PageReply::Status::kServed;
  reply.bytes.resize(handler.responseSize());
  std::size_t filled = 0;
  for (;;) {
    std::size_t got = 0;
    const HResult r = handler.Read(reply.bytes.data() + filled, reply.bytes.size() - filled, got);
    filled += got;
    if (r != kSOk || got == 0) break;
  }
  reply.bytes.resize(filled);
  reply.mimeType = MimeTypeForContent(reply.pageName, reply.bytes);
  handler.Terminate();
  return reply;
}

}  // namespace ebook
