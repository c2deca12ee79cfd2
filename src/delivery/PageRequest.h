#pragma once
// One browser request for a book address: what the browser engine's scheme
// callback needs to finish the request, whole or as a stream. The acceptance rule,
// the page-name rule and the results are the page protocol's.

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "container/EntryReader.h"
#include "delivery/PageProtocolRegistry.h"

namespace ebook {

class BookImage;

// True when the address, ASCII-lower-cased, begins with kBookPrefix.
bool IsBookAddress(std::string_view address);

// The page name an address asks for: the text after the first occurrence of
// the lower-case host (compared exactly) and the one character after it,
// taken by PageNameFromPath (no query or fragment, escapes decoded, "\" as
// "/"). An accepted address whose host is spelled with capitals yields the
// text after the prefix.
std::string PageNameFromAddress(std::string_view address);

struct PageReply {
  enum class Status {
    kDeclined,  // not a book address, or the protocol has been unregistered
    kServed,    // `bytes` and then `rest` are the response (possibly 0 bytes)
    kFailed,    // the entry could not be delivered; `error` says why
  };
  Status status = Status::kDeclined;
  std::string bytes;
  // For kServed, an entry larger than the caller takes whole: the content
  // after `bytes`, read as the engine asks for it; its errors come while it
  // is read. Null when `bytes` is all of it.
  std::unique_ptr<EntryReader> rest;
  std::string_view mimeType;  // for kServed: by the extension, else by the first bytes
  std::string pageName;       // the page name asked for (before upper-casing)
  bool missing = false;       // for kServed: the book holds no such entry (0 bytes)
  std::string error;
};

// Safe to call for any address, including hostile ones; never throws for bad
// input (only std::bad_alloc can escape). Before the protocol is registered
// a book address is served with 0 bytes; a missing entry is a complete
// 0-byte response; a damaged entry fails with the error's message. Content
// beyond `wholeUpTo` bytes is left in `rest` (damage there is not seen
// before the engine reads it).
inline constexpr std::size_t kWholeReply = std::numeric_limits<std::size_t>::max();
PageReply AnswerPageRequest(const BookImage& image, const PageProtocolRegistry& registry,
                            std::string_view address, std::size_t wholeUpTo = kWholeReply);

}  // namespace ebook
