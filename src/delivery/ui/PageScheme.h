#pragma once
// The book's address scheme on the browser engine: every request for
// kBookScheme reaches the page protocol, which answers it from the book image
// in memory.

#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace ebook {

class BookImage;
class PageProtocolRegistry;

// The engine context of the book's views: the book scheme, in-memory storage
// only, no downloads.
WebKitWebContext* BookWebContext();

// Cancels every download `context` starts.
void RefuseDownloads(WebKitWebContext* context);

// Registers the scheme on BookWebContext(). Must run before the
// first web view exists; later calls only change what answers. Both objects
// must live as long as requests can come.
void RegisterBookScheme(const BookImage& image, const PageProtocolRegistry& registry);

// Forgets `registry` (and its image) when it is the one answering, so that no
// request reaches an object that is gone; such requests then fail.
void ForgetBookSource(const PageProtocolRegistry& registry);

// Requests answered so far (tests).
int BookRequestsAnswered();

}  // namespace ebook
