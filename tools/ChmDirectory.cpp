#include "ChmDirectory.h"

#include <cstdint>
#include <vector>

#include "ImportedBook.h"
#include "common/ByteReader.h"

namespace ebook::tool {

namespace {

constexpr std::uint64_t kNone = 0xFFFFFFFF;
constexpr std::uint64_t kMaxChunkSize = 1 << 16;
constexpr std::uint64_t kListingHeaderSize = 0x14;

[[noreturn]] void Damaged(const std::string& why) {
  throw ImportError("the CHM is damaged: " + why);
}

// A 7-bit-group number at `at` inside `end`, moving `at` past it.
std::uint64_t EncodedInt(ByteReader& reader, std::uint64_t& at, std::uint64_t end) {
  std::uint64_t value = 0;
  for (int i = 0; i < 9 && at < end; ++i) {
    const std::uint64_t byte = reader.UnsignedAt(at++, 1);
    value = (value << 7) | (byte & 0x7F);
    if (!(byte & 0x80)) return value;
  }
  at = end + 1;  // ran past its chunk
  return 0;
}

void CheckIndexChunk(ByteReader& reader, std::uint64_t chunk, std::uint64_t start,
                     std::uint64_t size) {
  const std::uint64_t freeSpace = reader.UnsignedAt(start + 4, 4);
  if (freeSpace > size - 8) Damaged("an index chunk overflows");
  const std::uint64_t end = start + size - freeSpace;
  for (std::uint64_t at = start + 8; at < end;) {
    const std::uint64_t nameLength = EncodedInt(reader, at, end);
    at += nameLength;
    const std::uint64_t child = EncodedInt(reader, at, end);
    if (at > end) break;  // chmlib stops there too
    if (child >= chunk) Damaged("its index names a chunk that is not below it");
  }
}

}  // namespace

void CheckChmDirectory(std::string_view file) {
  ByteReader reader(file);
  const std::uint64_t directory = reader.UnsignedAt(0x48, 8);
  const std::uint64_t headerLength = reader.UnsignedAt(directory + 0x08, 4);
  const std::uint64_t chunkSize = reader.UnsignedAt(directory + 0x10, 4);
  const std::uint64_t root = reader.UnsignedAt(directory + 0x1C, 4);
  const std::uint64_t first = reader.UnsignedAt(directory + 0x20, 4);
  if (!reader.ok() || directory > file.size()) return;  // chmlib refuses such a file itself
  // chmlib takes a buffer of the chunk size first (compilers write 4 or 8 KB);
  // a chunk shorter than a listing chunk's header it reads past what it
  // fetched, and may walk for ever.
  if (chunkSize < kListingHeaderSize || chunkSize > kMaxChunkSize)
    Damaged("its directory chunks are " + std::to_string(chunkSize) + " bytes long");
  const std::uint64_t chunks = (file.size() - directory) / chunkSize;
  const std::uint64_t base = directory + headerLength;
  std::vector<bool> seen(chunks + 1, false);
  for (std::uint64_t chunk = first; chunk != kNone;) {
    if (chunk >= chunks || seen[chunk]) Damaged("its listing chunks run in a circle");
    seen[chunk] = true;
    const std::uint64_t start = base + chunk * chunkSize;
    if (reader.UnsignedAt(start, 4) != 0x4C474D50) break;  // "PMGL": chmlib stops otherwise
    chunk = reader.UnsignedAt(start + 0x10, 4);
    if (!reader.ok()) break;
  }
  for (std::uint64_t chunk = 0; root != kNone && chunk < chunks; ++chunk) {
    const std::uint64_t start = base + chunk * chunkSize;
    if (start + chunkSize <= file.size() && reader.UnsignedAt(start, 4) == 0x49474D50)  // "PMGI"
      CheckIndexChunk(reader, chunk, start, chunkSize);
  }
}

}  // namespace ebook::tool
