#include "delivery/PageRequest.h"

#include <exception>

#include "common/AsciiText.h"
#include "delivery/BookAddress.h"
#include "delivery/PageMime.h"
#include "delivery/PageName.h"

namespace ebook {

bool IsBookAddress(std::string_view address) {
  if (address.size() < kBookPrefix.size()) return false;
  return AsciiLower(address.substr(0, kBookPrefix.size())) == kBookPrefix;
}

std::string PageNameFromAddress(std::string_view address) {
  // The page name follows the first occurrence of the host and the slash
  // after it. An accepted address that spells the host in capitals has the
  // page name after its prefix all the same (the first lower-case "pages"
  // could stand inside the path).
  std::string_view rest;
  const std::size_t host = address.find(kBookHost);
  if (IsBookAddress(address)) {
    rest = address.substr(kBookPrefix.size());
  } else if (host != std::string_view::npos) {
    const std::size_t start = host + kBookHost.size() + 1;
    if (start < address.size()) rest = address.substr(start);
  }
  return PageNameFromPath(rest);
}

namespace {

// Reads the entry as far as `wholeUpTo` bytes; the rest stays in the reader.
void ReadReplyContent(const BookImage& image, PageReply& reply, std::size_t wholeUpTo) {
  if (wholeUpTo == kWholeReply) {
    if (!GetPageEntry(image, reply.pageName, reply.bytes)) {
      reply.bytes.clear();
      reply.missing = true;
    }
    return;
  }
  const std::optional<std::string> stored = FindPageEntry(image, reply.pageName);
  std::unique_ptr<EntryReader> reader = stored ? EntryReader::Open(image, *stored) : nullptr;
  reply.missing = !reader;
  if (!reader) return;
  if (!reader->ReadInto(reply.bytes, wholeUpTo)) reply.rest = std::move(reader);
}

}  // namespace

PageReply AnswerPageRequest(const BookImage& image, const PageProtocolRegistry& registry,
                            std::string_view address, std::size_t wholeUpTo) {
  PageReply reply;
  if (!IsBookAddress(address)) return reply;
  // After unregistering, book addresses are no longer answered from the book.
  if (registry.served() && !registry.registered()) return reply;

  reply.pageName = PageNameFromAddress(address);
  if (registry.served()) {
    // The browser must get an error for a damaged entry, never part of a
    // page as if it were whole (a streamed entry fails where it is read).
    try {
      ReadReplyContent(image, reply, wholeUpTo);
    } catch (const std::exception& e) {
      reply.bytes.clear();
      reply.rest.reset();
      reply.status = PageReply::Status::kFailed;
      reply.error = *e.what() ? e.what() : "the page could not be read";
      return reply;
    }
  }
  reply.status = PageReply::Status::kServed;
  reply.mimeType = MimeTypeForContent(reply.pageName, reply.bytes);
  return reply;
}

}  // namespace ebook
