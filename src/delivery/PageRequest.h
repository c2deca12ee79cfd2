#pragma once
// One browser request for a book address, answered whole: what the browser
// engine's scheme callback needs to finish the request. It drives a PageProtocolHandler
// handler through Start, Read and Terminate, so the answer is exactly what
// the handler delivers.

#include <string>
#include <string_view>

#include "delivery/PageProtocolRegistry.h"

namespace ebook {

class BookImage;

struct PageReply {
  enum class Status {
    kDeclined,  // not a book address, or the protocol has been unregistered
    kServed,    // `bytes` is the whole response (possibly 0 bytes)
    kFailed,    // the entry could not be delivered; `error` says why
  };
  Status status = Status::kDeclined;
  std::string bytes;
  std::string_view mimeType;  // for kServed: by the extension, else by the bytes
  std::string pageName;       // the page name asked for (before upper-casing)
  std::string error;
};

// Safe to call for any address, including hostile ones; never throws for bad
// input (only std::bad_alloc can escape).
PageReply AnswerPageRequest(const BookImage& image, const PageProtocolRegistry& registry,
                            std::string_view address);

}  // namespace ebook
