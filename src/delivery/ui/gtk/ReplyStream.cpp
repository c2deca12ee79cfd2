#include "delivery/ui/gtk/ReplyStream.h"

#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>

#include "common/ui/UserMessages.h"

namespace ebook {

namespace {

// This process's resident memory in bytes (0 when it cannot be read).
std::uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return statm ? resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The engine reads a stream as fast as it is given bytes and sends each
// piece on to its page process, holding here (in this process's memory)
// what that process has not taken yet: a page that inflates faster than the
// page process parses it would pile up here. So the rest of a large entry
// waits while this process holds more than a little above what it held when
// the stream began. A wait ends after two seconds all the same (memory may
// grow for other reasons), and the bar moves up to where memory stands.
class EngineBacklog {
 public:
  void WaitUntilTaken(std::size_t delivered, GCancellable* cancellable) {
    constexpr std::size_t kCheckEvery = std::size_t{256} << 10;
    constexpr std::uint64_t kHeld = std::uint64_t{32} << 20;
    if (delivered - checkedAt_ < kCheckEvery) return;
    checkedAt_ = delivered;
    if (bar_ == 0) bar_ = ResidentBytes() + kHeld;
    for (int waited = 0; ResidentBytes() > bar_; ++waited) {
      if (waited == 200) {
        bar_ = ResidentBytes() + kHeld;
        return;
      }
      if (g_cancellable_is_cancelled(cancellable)) return;
      g_usleep(10000);
    }
  }

 private:
  std::size_t checkedAt_ = 0;
  std::uint64_t bar_ = 0;
};

// What one stream reads from; the engine reads a stream from one thread at a
// time (its own worker threads), never two reads at once.
struct ReplyContent {
  std::string head;
  std::size_t headRead = 0;
  std::unique_ptr<EntryReader> rest;
  EngineBacklog backlog;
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
  content->backlog.WaitUntilTaken(content->rest->delivered(), cancellable);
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
  auto* content = new ReplyContent{std::move(reply.bytes), 0, std::move(reply.rest), {}};
  auto* stream = static_cast<ReplyStream*>(g_object_new(reply_stream_get_type(), nullptr));
  stream->content = content;
  return G_INPUT_STREAM(stream);
}

}  // namespace ebook
