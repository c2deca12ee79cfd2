// Where an executable's program bytes end: the container follows them.
#include <algorithm>

#include "common/ByteReader.h"
#include "container/BookImage.h"

namespace ebook {

namespace {

// The end is the furthest byte reached by the ELF header, the two header tables, the segments or
// the sections, since the tables may lie before or after the data they describe.
std::optional<std::uint64_t> ElfEnd(std::string_view image) {
  if (image.size() < 52 || image.compare(0, 4,
                                         "\x7f"
                                         "ELF") != 0)
    return std::nullopt;
  const bool is64 = image[4] == 2;
  if (image[5] != 1) return std::nullopt;  // big-endian viewers do not exist
  ByteReader r(image);
  const std::uint64_t phoff = is64 ? r.UnsignedAt(32, 8) : r.UnsignedAt(28, 4);
  const std::uint64_t shoff = is64 ? r.UnsignedAt(40, 8) : r.UnsignedAt(32, 4);
  const std::uint64_t phentsize = r.UnsignedAt(is64 ? 54 : 42, 2);
  const std::uint64_t phnum = r.UnsignedAt(is64 ? 56 : 44, 2);
  const std::uint64_t shentsize = r.UnsignedAt(is64 ? 58 : 46, 2);
  const std::uint64_t shnum = r.UnsignedAt(is64 ? 60 : 48, 2);
  if (!r.ok()) return std::nullopt;
  std::uint64_t end = is64 ? 64 : 52;
  auto extend = [&](std::uint64_t off, std::uint64_t len) {
    // Ranges that do not lie wholly inside the image are ignored. Comparing `len` with the space
    // left after `off` avoids a sum that could wrap: with 1000 bytes and `off` 900, a `len` of 100
    // counts and 101 does not.
    if (off <= image.size() && len <= image.size() - off) end = std::max(end, off + len);
  };
  extend(phoff, phentsize * phnum);
  extend(shoff, shentsize * shnum);
  for (std::uint64_t i = 0; i < phnum; ++i) {
    const std::uint64_t h = phoff + i * phentsize;
    const std::uint64_t off = is64 ? r.UnsignedAt(h + 8, 8) : r.UnsignedAt(h + 4, 4);
    const std::uint64_t len = is64 ? r.UnsignedAt(h + 32, 8) : r.UnsignedAt(h + 16, 4);
    if (r.ok()) extend(off, len);
  }
  for (std::uint64_t i = 0; i < shnum; ++i) {
    const std::uint64_t h = shoff + i * shentsize;
    const std::uint64_t type = r.UnsignedAt(h + 4, 4);
    const std::uint64_t off = is64 ? r.UnsignedAt(h + 24, 8) : r.UnsignedAt(h + 16, 4);
    const std::uint64_t len = is64 ? r.UnsignedAt(h + 32, 8) : r.UnsignedAt(h + 20, 4);
    // A NOBITS section such as .bss has a size in memory but no bytes in the file; counting it
    // could move the end into the container.
    if (r.ok() && type != 8 /* SHT_NOBITS */) extend(off, len);
  }
  // The size check admits 52 bytes, while `end` starts at 64 for a 64-bit header, so the result is
  // capped.
  return std::min<std::uint64_t>(end, image.size());
}

std::optional<std::uint64_t> PeEnd(std::string_view image) {
  if (image.size() < 64 || image.compare(0, 2, "MZ") != 0) return std::nullopt;
  ByteReader r(image);
  const std::uint64_t pe = r.UnsignedAt(0x3C, 4);
  // The order matters: `pe` must be within the image before it is subtracted from the unsigned
  // size.
  if (!r.ok() || pe > image.size() || image.size() - pe < 24 ||
      image.compare(pe, 4, std::string_view("PE\0\0", 4)) != 0)
    return std::nullopt;
  const std::uint64_t sections = r.UnsignedAt(pe + 6, 2);
  const std::uint64_t optSize = r.UnsignedAt(pe + 20, 2);
  // The section table follows the 4-byte signature, the 20-byte file header and the optional
  // header. With `pe` 128, `optSize` 240 and 3 sections it starts at 392, and `end` starts at 392
  // + 120 = 512.
  const std::uint64_t table = pe + 24 + optSize;
  std::uint64_t end = table + sections * 40;
  for (std::uint64_t i = 0; i < sections; ++i) {
    const std::uint64_t rawSize = r.UnsignedAt(table + i * 40 + 16, 4);
    const std::uint64_t rawPtr = r.UnsignedAt(table + i * 40 + 20, 4);
    if (r.ok() && rawSize) end = std::max(end, rawPtr + rawSize);
  }
  if (!r.ok()) return std::nullopt;
  return std::min<std::uint64_t>(end, image.size());
}

}  // namespace

std::optional<std::uint64_t> FindOverlay(std::string_view image) {
  if (auto end = ElfEnd(image)) return end;
  return PeEnd(image);
}

}  // namespace ebook
