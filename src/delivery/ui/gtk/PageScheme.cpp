#include "delivery/ui/gtk/PageScheme.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <set>
#include <string>

#include "common/ui/UserMessages.h"
#include "delivery/BookAddress.h"
#include "delivery/MissingPage.h"
#include "delivery/PageName.h"
#include "delivery/PageRequest.h"
#include "delivery/ui/PagePane.h"
#include "delivery/ui/gtk/ReplyStream.h"

namespace ebook {

namespace {

struct Source {
  const BookImage* image = nullptr;
  const PageProtocolRegistry* registry = nullptr;
  int answered = 0;
  std::set<std::string> navigations;  // ExpectNavigation's, without "#fragment"
};

constexpr std::size_t kMaxExpected = 64;  // navigations the engine never asked for go

std::string WithoutFragment(std::string uri) {
  const std::size_t hash = uri.find('#');
  if (hash != std::string::npos) uri.resize(hash);
  return uri;
}

Source& TheSource() {
  static Source source;
  return source;
}

void FinishWithError(WebKitURISchemeRequest* request, GQuark domain, int code,
                     const std::string& message) {
  GError* error = g_error_new_literal(domain, code, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Entries up to this size are handed over whole; larger ones are inflated as
// the engine reads them.
constexpr std::size_t kWholeReplyUpTo = std::size_t{1} << 20;

// Runs on the GUI thread for every request the engine makes under the scheme:
// the reply is the page-request rule's, straight from the book.
void AnswerRequest(WebKitURISchemeRequest* request, gpointer) {
  Source& source = TheSource();
  ++source.answered;
  const gchar* uri = webkit_uri_scheme_request_get_uri(request);
  if (!source.image || !source.registry || !uri) {
    FinishWithError(request, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No book");
    return;
  }
  PageReply reply;
  try {
    reply = AnswerPageRequest(*source.image, *source.registry, uri, kWholeReplyUpTo);
  } catch (...) {
    // Nothing may pass through the engine's C code.
    reply.status = PageReply::Status::kFailed;
    reply.error = MessageOf(std::current_exception());
  }
  const bool navigation = source.navigations.erase(WithoutFragment(uri)) > 0;
  if (reply.status == PageReply::Status::kServed && reply.missing && navigation) {
    reply.bytes = MissingPageNotice(reply.pageName);
    reply.mimeType = "text/html";
  }
  switch (reply.status) {
    case PageReply::Status::kServed: {
      const std::string mime(reply.mimeType.empty() ? "application/octet-stream" : reply.mimeType);
      // A streamed entry's length is known only once it is inflated.
      const gint64 size = reply.rest ? -1 : static_cast<gint64>(reply.bytes.size());
      GInputStream* stream = NewReplyStream(std::move(reply));
      webkit_uri_scheme_request_finish(request, stream, size, mime.c_str());
      g_object_unref(stream);
      return;
    }
    case PageReply::Status::kFailed:
      FinishWithError(request, G_IO_ERROR, G_IO_ERROR_FAILED,
                      reply.error.empty() ? std::string("The page cannot be read") : reply.error);
      return;
    case PageReply::Status::kDeclined:
      FinishWithError(request, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "The page is not available");
      return;
  }
}

// A download would create, replace or delete a file of the reader's: every one
// is cancelled before it has a destination.
void RefuseDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination",
                   G_CALLBACK(+[](WebKitDownload* d, gchar*, gpointer) -> gboolean {
                     webkit_download_cancel(d);
                     return TRUE;
                   }),
                   nullptr);
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_cancel(download);
}

}  // namespace

void RefuseDownloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(RefuseDownload), nullptr);
}

WebKitWebContext* BookWebContext() {
  // One context for the book's views: storage lives in memory only, so books
  // never see each other's (or an earlier run's) local storage and cookies.
  static WebKitWebContext* context = [] {
    WebKitWebContext* c = webkit_web_context_new_ephemeral();
    // A reader, not a browser: no back-forward page cache, small memory cache.
    webkit_web_context_set_cache_model(c, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    RefuseDownloads(c);
    // The print preview's view lives in the default context.
    RefuseDownloads(webkit_web_context_get_default());
    const std::string scheme(kBookScheme);
    webkit_web_context_register_uri_scheme(c, scheme.c_str(), AnswerRequest, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(c);
    // The book's pages are one origin: frames script each other and pages
    // fetch each other. Display-isolated: only the book's own pages may load
    // or link to its addresses, so content from elsewhere (a web page, a
    // frame inside a book page) cannot reach the link commands. Not local:
    // a local scheme would be an origin per page and would let pages load
    // the reader's files.
    webkit_security_manager_register_uri_scheme_as_display_isolated(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    return c;
  }();
  return context;
}

void ServeBookPages(const BookImage& image, const PageProtocolRegistry& registry) {
  Source& source = TheSource();
  source.image = &image;
  source.registry = &registry;
  BookWebContext();
}

void StopServingBookPages(const PageProtocolRegistry& registry) {
  Source& source = TheSource();
  if (source.registry != &registry) return;
  source.registry = nullptr;
  source.image = nullptr;
}

void ExpectNavigation(const std::string& uri) {
  Source& source = TheSource();
  if (source.navigations.size() >= kMaxExpected) source.navigations.clear();
  source.navigations.insert(WithoutFragment(uri));
}

bool BookHoldsPage(std::string_view name) {
  const Source& source = TheSource();
  try {
    return source.image && FindPageEntry(*source.image, name).has_value();
  } catch (...) {
    return false;
  }
}

int BookRequestsAnswered() { return TheSource().answered; }

}  // namespace ebook
