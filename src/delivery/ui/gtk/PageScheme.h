#pragma once
// The book's address scheme on the browser engine: every request for
// kBookScheme is answered by the page-request rule from the book image in
// memory (ServeBookPages and StopServingBookPages in PagePane.h choose the
// book).

#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace ebook {

// The engine context of the book's views: the book scheme, in-memory storage
// only, no downloads.
WebKitWebContext* BookWebContext();

// Cancels every download `context` starts.
void RefuseDownloads(WebKitWebContext* context);

// Requests answered so far (tests).
int BookRequestsAnswered();

}  // namespace ebook
