#include "delivery/ui/gtk/ReplyStream.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "common/ui/UserMessages.h"

namespace ebook {

namespace {

// What one stream reads from; the engine reads a stream from one thread at a
// time (its own worker threads), never two reads at once.
struct ReplyContent {
  std::string head;
  std::size_t headRead = 0;
  std::unique_ptr<EntryReader> rest;
};

struct ReplyStream {
  GInputStream parent;
  ReplyContent* content;
};

struct ReplyStreamClass {
  GInputStreamClass parent;
};

G_DEFINE_TYPE(ReplyStream, reply_stream, G_TYPE_INPUT_STREAM)

gssize ReadReply(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                 GError** error) {
  if (g_cancellable_set_error_if_cancelled(cancellable, error)) return -1;
  ReplyContent* content = reinterpret_cast<ReplyStream*>(stream)->content;
  if (!content) return 0;
  if (content->headRead < content->head.size()) {
    const std::size_t n = std::min<std::size_t>(count, content->head.size() - content->headRead);
    std::memcpy(buffer, content->head.data() + content->headRead, n);
    content->headRead += n;
    // The head is not read again: its memory goes now, not at the end.
    if (content->headRead == content->head.size()) std::string().swap(content->head);
    return static_cast<gssize>(n);
  }
  if (!content->rest) return 0;
  try {
    return static_cast<gssize>(content->rest->Read(static_cast<char*>(buffer), count));
  } catch (...) {
    // Nothing may pass through the engine's C code; the engine sees a failed load.
    const std::string message = MessageOf(std::current_exception());
    content->rest.reset();
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, message.c_str());
    return -1;
  }
}

gboolean CloseReply(GInputStream* stream, GCancellable*, GError**) {
  auto* self = reinterpret_cast<ReplyStream*>(stream);
  delete self->content;
  self->content = nullptr;
  return TRUE;
}

void FinalizeReply(GObject* object) {
  auto* self = reinterpret_cast<ReplyStream*>(object);
  delete self->content;
  self->content = nullptr;
  G_OBJECT_CLASS(reply_stream_parent_class)->finalize(object);
}

void reply_stream_class_init(ReplyStreamClass* type) {
  G_OBJECT_CLASS(type)->finalize = FinalizeReply;
  G_INPUT_STREAM_CLASS(type)->read_fn = ReadReply;
  G_INPUT_STREAM_CLASS(type)->close_fn = CloseReply;
}

void reply_stream_init(ReplyStream* self) { self->content = nullptr; }

}  // namespace

GInputStream* NewReplyStream(PageReply&& reply) {
  auto* content = new ReplyContent{std::move(reply.bytes), 0, std::move(reply.rest)};
  auto* stream = static_cast<ReplyStream*>(g_object_new(reply_stream_get_type(), nullptr));
  stream->content = content;
  return G_INPUT_STREAM(stream);
}

}  // namespace ebook
