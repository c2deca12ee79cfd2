#pragma once
// The bytes behind a BookImage: a string in memory, or an open book file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "container/BookImage.h"
#include "platform/ReadOnlyFile.h"

namespace ebook {

struct BookImage::Source {
  std::string bytes;                   // a memory image
  std::unique_ptr<ReadOnlyFile> file;  // a file image

  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Up to `count` bytes from `offset`; short when the bytes end first.
  std::string Read(std::uint64_t offset, std::uint64_t count) const;
  // The same into `out`; returns how many bytes it holds.
  std::size_t ReadInto(std::uint64_t offset, char* out, std::size_t count) const;
  // First occurrence of `key` at or after `from` in an image of `size` bytes.
  std::uint64_t Scan(std::uint64_t from, std::string_view key, std::uint64_t size) const;
};

// Raises std::length_error ("... too large to read") for a read of more bytes
// than a string of this program can hold.
void RefuseUnholdableRead(std::uint64_t count);

}  // namespace ebook
