#pragma once
// The book's pages for the WebBrowser control: a URL protocol handler that
// this process registers for the whole "http" name space. Requests for the
// book host are answered from the book image in memory (PageProtocolHandler);
// every other http request is declined, so the system's own handler takes it.

#include <string>

namespace ebook {

class BookImage;
class PageProtocolRegistry;

// Registers the handler with the URL session (the first call) and makes
// `image` and `registry` answer from now on; both must live until
// ForgetBookSource. Needs COM initialised on the calling thread.
void RegisterBookScheme(const BookImage& image, const PageProtocolRegistry& registry);

// Unregisters the name space: from now on the system handles the book host
// too (requests for it fail).
void UnregisterBookScheme();

// Forgets `registry` (and its image) when it is the one answering; requests
// that still reach the handler are declined.
void ForgetBookSource(const PageProtocolRegistry& registry);

// The pane's word that the control navigates a page or frame to `address`
// (a book address): if the book lacks the page, the next request for it
// gets the missing-page notice; other requests stay as they are.
void ExpectNavigation(const std::string& address);

// Requests for the book host answered so far (tests).
int BookRequestsAnswered();

}  // namespace ebook
