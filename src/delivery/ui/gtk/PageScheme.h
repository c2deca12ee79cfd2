#pragma once
// The book's address scheme on the browser engine: every request for
// kBookScheme is answered by the page-request rule from the book image in
// memory (ServeBookPages and StopServingBookPages in PagePane.h choose the
// book).

#include <string>
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace ebook {

// The engine context of the book's views: the book scheme, in-memory storage
// only, no downloads.
WebKitWebContext* BookWebContext();

// Cancels every download `context` starts.
void RefuseDownloads(WebKitWebContext* context);

// The pane's word that the engine navigates a frame to `uri` (a book
// address): if the book holds no such page, the request gets the notice of
// delivery/MissingPage.h instead of an empty page. Only the next request for
// it; the engine's other requests (pictures, scripts) stay plain failures.
void ExpectNavigation(const std::string& uri);

// Whether the book served holds the page `name` (any spelling the viewer
// takes): the page folder leaves out empty entries, which still show empty.
bool BookHoldsPage(std::string_view name);

// Requests answered so far (tests).
int BookRequestsAnswered();

}  // namespace ebook
