#include "search/PageReader.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "container/BookImage.h"
#include "container/Inflate.h"

namespace ebook {

struct PageReader::Stream {
  z_stream zs{};
  bool open = false;
  ~Stream() {
    if (open) inflateEnd(&zs);
  }
};

PageReader::PageReader(const BookImage& image) : image_(image), stream_(new Stream) {}

PageReader::~PageReader() = default;

std::string_view PageReader::Read(std::string_view name) {
  const auto read = image_.ReadStoredEntry(name);
  if (!read) return {};
  const std::string& stored = *read;

  z_stream& zs = stream_->zs;
  int rc = stream_->open ? inflateReset(&zs) : inflateInit(&zs);
  if (rc != Z_OK) throw InflateError(rc);
  stream_->open = true;

  // A page read after a very large one does not keep its room.
  if (buffer_.size() > (std::size_t{64} << 20)) std::string().swap(buffer_);
  // Room for a page several times its stored size (a huge stored page starts
  // at its own size), and more when it needs it.
  const std::size_t guess = stored.size() <= kMaxEntrySize / 4 ? stored.size() * 4 : stored.size();
  const std::size_t wanted =
      std::min<std::size_t>(std::max<std::size_t>(guess, std::size_t{64} << 10), kMaxEntrySize);
  try {
    if (buffer_.size() < wanted) buffer_.resize(wanted);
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
        std::min<std::size_t>(buffer_.size() - produced, std::numeric_limits<uInt>::max()));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = inChunk;
    zs.next_out = reinterpret_cast<Bytef*>(buffer_.data() + produced);
    zs.avail_out = outChunk;

    // Finishing in one call lets zlib skip its window; a call that cannot
    // finish says Z_BUF_ERROR, which only means an error when the input ran
    // out with room left for output.
    rc = inflate(&zs, Z_FINISH);
    in.remove_prefix(inChunk - zs.avail_in);
    produced += outChunk - zs.avail_out;

    if (rc == Z_STREAM_END) break;
    // Z_NEED_DICT has no text of its own; a book never uses a dictionary.
    if (rc == Z_NEED_DICT) throw InflateError(Z_DATA_ERROR);
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw InflateError(rc);
    if (produced < buffer_.size()) {
      if (!in.empty()) continue;        // a slice of a very large input
      throw InflateError(Z_BUF_ERROR);  // truncated
    }
    // A damaged or hostile entry may inflate without end; no page needs more.
    if (buffer_.size() >= kMaxEntrySize) throw InflateError(Z_MEM_ERROR);
    try {
      buffer_.resize(std::min(buffer_.size() * 2, kMaxEntrySize));
    } catch (const std::bad_alloc&) {
      throw InflateError(Z_MEM_ERROR);
    }
  }
  return std::string_view(buffer_.data(), produced);
}

}  // namespace ebook
