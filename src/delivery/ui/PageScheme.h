#pragma once
// The book's address scheme on the browser engine: every request for
// kBookScheme reaches the page protocol, which answers it from the book image
// in memory.

#include <string_view>

namespace ebook {

class BookImage;
class PageProtocolRegistry;

// Registers the scheme on the engine's default context. Must run before the
// first web view exists; later calls only change what answers. Both objects
// must live as long as requests can come.
void RegisterBookScheme(const BookImage& image, const PageProtocolRegistry& registry);

// Forgets `registry` (and its image) when it is the one answering, so that no
// request reaches an object that is gone; such requests then fail.
void ForgetBookSource(const PageProtocolRegistry& registry);

// Requests answered so far (tests).
int BookRequestsAnswered();

}  // namespace ebook
