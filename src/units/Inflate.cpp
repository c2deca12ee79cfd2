#include "units/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace ebook {

EZDecompressionError::EZDecompressionError(int zlibCode)
    : std::runtime_error(zError(zlibCode)), code_(zlibCode) {}

std::string Inflate(std::string_view stored, std::size_t* consumed) {
  z_stream zs{};
  int rc = inflateInit(&zs);
  if (rc != Z_OK) throw EZDecompressionError(rc);

  // Start near the stored size and double: the result equals the
  // fixed-step growth, with fewer passes for well-compressed entries.
  std::string out;
  std::size_t capacity = std::max<std::size_t>(256, (stored.size() + 255) / 256 * 256);
  out.resize(capacity);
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
    if (rc != Z_OK) {
      inflateEnd(&zs);
      // Z_NEED_DICT has no text of its own; a book never uses a dictionary.
      throw EZDecompressionError(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc);
    }
    if (produced == out.size()) out.resize(out.size() * 2);
  }

  rc = inflateEnd(&zs);
  if (rc != Z_OK) throw EZDecompressionError(rc);
  out.resize(produced);
  if (consumed) *consumed = stored.size() - in.size();
  return out;
}

}  // namespace ebook
