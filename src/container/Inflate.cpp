#include "container/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace ebook {

InflateError::InflateError(int zlibCode) : std::runtime_error(zError(zlibCode)), code_(zlibCode) {}

namespace {

// Ends the inflate stream on every way out.
struct InflateStream {
  z_stream zs{};
  bool open = false;
  ~InflateStream() {
    if (open) inflateEnd(&zs);
  }
};

}  // namespace

std::string Inflate(std::string_view stored, std::size_t* consumed, std::size_t limit) {
  InflateStream stream;
  z_stream& zs = stream.zs;
  int rc = inflateInit(&zs);
  if (rc != Z_OK) throw InflateError(rc);
  stream.open = true;

  // Start near the stored size (capped, so a caller passing a long tail does
  // not pay for it) and double: the result equals a fixed-step growth, with
  // fewer passes.
  std::string out;
  std::size_t capacity = std::min<std::size_t>(
      std::clamp<std::size_t>((stored.size() + 255) / 256 * 256, 256, 1 << 20), limit);
  try {
    out.resize(capacity);
  } catch (const std::bad_alloc&) {
    throw InflateError(Z_MEM_ERROR);
  }
  std::size_t produced = 0;
  std::string_view in = stored;

  for (;;) {
    // zlib counts in 32 bits; feed very large inputs in slices.
    const uInt inChunk =
        static_cast<uInt>(std::min<std::size_t>(in.size(), std::numeric_limits<uInt>::max()));
    const uInt outChunk = static_cast<uInt>(
        std::min<std::size_t>(out.size() - produced, std::numeric_limits<uInt>::max()));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = inChunk;
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    zs.avail_out = outChunk;

    rc = inflate(&zs, Z_NO_FLUSH);
    in.remove_prefix(inChunk - zs.avail_in);
    produced += outChunk - zs.avail_out;

    if (rc == Z_STREAM_END) break;
    // Z_NEED_DICT has no text of its own; a book never uses a dictionary.
    if (rc != Z_OK) throw InflateError(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc);
    if (produced == out.size()) {
      // A damaged or hostile entry may inflate without end; no page needs more.
      if (out.size() >= limit) throw InflateError(Z_MEM_ERROR);
      try {
        out.resize(std::min(out.size() * 2, limit));
      } catch (const std::bad_alloc&) {
        throw InflateError(Z_MEM_ERROR);
      }
    }
  }

  stream.open = false;
  rc = inflateEnd(&zs);
  if (rc != Z_OK) throw InflateError(rc);
  out.resize(produced);
  if (consumed) *consumed = stored.size() - in.size();
  return out;
}

}  // namespace ebook
