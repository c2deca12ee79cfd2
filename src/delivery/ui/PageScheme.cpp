/*
 * Answers the engine's requests for book addresses out of the book image in memory.
 * RegisterBookScheme stores the image and registry in one process-wide Source and, on its first
 * call, hooks AnswerRequest into the default web context. AnswerRequest reads that Source anew for
 * every request, so a later call switches books without a second registration. ForgetBookSource
 * empties it, after which requests end in a not-found error. The Source has no lock, so these
 * functions belong on the thread that runs the callback.
 */
#include "delivery/ui/PageScheme.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string>

#include "common/ui/UserMessages.h"
#include "delivery/BookAddress.h"
#include "delivery/PageRequest.h"

namespace ebook {

namespace {

// Owns neither object. The two pointers are set and cleared together; null means no book is being
// served.
struct Source {
  const BookImage* image = nullptr;
  const PageProtocolRegistry* registry = nullptr;
  int answered = 0;
};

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

// Runs on the GUI thread for every request the engine makes under the scheme.
void AnswerRequest(WebKitURISchemeRequest* request, gpointer) {
  Source& source = TheSource();
  // Counted before any check, so declined and failed requests are included.
  ++source.answered;
  const gchar* uri = webkit_uri_scheme_request_get_uri(request);
  if (!source.image || !source.registry || !uri) {
    FinishWithError(request, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No book");
    return;
  }
  PageReply reply;
  try {
    reply = AnswerPageRequest(*source.image, *source.registry, uri);
  } catch (...) {
    // Nothing may pass through the engine's C code.
    reply.status = PageReply::Status::kFailed;
    reply.error = MessageOf(std::current_exception());
  }
  switch (reply.status) {
    case PageReply::Status::kServed: {
      const std::string mime(reply.mimeType.empty() ? "application/octet-stream" : reply.mimeType);
      // Must be read before the next line moves the bytes away.
      const auto size = static_cast<gint64>(reply.bytes.size());
      // The string moves to the heap instead of being copied. The GBytes points into it and
      // deletes it with its last reference, which can be after this function has returned, since
      // the engine reads the stream later.
      auto* bytes = new std::string(std::move(reply.bytes));
      GBytes* data = g_bytes_new_with_free_func(
          bytes->data(), bytes->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
          bytes);
      GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
      g_bytes_unref(data);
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

}  // namespace

void RegisterBookScheme(const BookImage& image, const PageProtocolRegistry& registry) {
  Source& source = TheSource();
  source.image = &image;
  source.registry = &registry;
  static bool registered = false;
  // A context accepts a scheme only once; a second call has already swapped the source above and
  // is done.
  if (registered) return;
  registered = true;
  WebKitWebContext* context = webkit_web_context_get_default();
  // A reader, not a browser: no back-forward page cache, small memory cache.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  const std::string scheme(kBookScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), AnswerRequest, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

void ForgetBookSource(const PageProtocolRegistry& registry) {
  Source& source = TheSource();
  // With A registered and then B, forgetting A must leave B answering.
  if (source.registry != &registry) return;
  source.registry = nullptr;
  source.image = nullptr;
}

int BookRequestsAnswered() { return TheSource().answered; }

}  // namespace ebook
