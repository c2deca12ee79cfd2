// Where the image's bytes come from: a string in memory, or the book file read
// with positioned reads. Opening a file indexes it through a read-only mapping
// that is dropped right after, so only the index stays in memory.
#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "common/Occurrences.h"
#include "common/Utf8Path.h"
#include "container/BookImage.h"
#include "container/BookImageSource.h"

namespace ebook {

namespace fs = std::filesystem;

std::string BookImage::Source::Read(std::uint64_t offset, std::uint64_t count) const {
  if (!file) {
    if (offset >= bytes.size()) return {};
    return bytes.substr(offset, count);
  }
  std::string out(static_cast<std::size_t>(count), '\0');
  out.resize(file->ReadAt(offset, out.data(), out.size()));
  return out;
}

std::size_t BookImage::Source::ReadInto(std::uint64_t offset, char* out, std::size_t count) const {
  if (file) return file->ReadAt(offset, out, count);
  if (offset >= bytes.size()) return 0;
  const std::size_t n =
      static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes.size() - offset));
  std::copy_n(bytes.data() + offset, n, out);
  return n;
}

std::uint64_t BookImage::Source::Scan(std::uint64_t from, std::string_view key,
                                      std::uint64_t size) const {
  if (!file) return FindOccurrence(bytes, key, from);
  // Windows overlapping by the key's length less one, so no occurrence falls
  // between two of them.
  constexpr std::uint64_t kWindow = std::uint64_t{1} << 20;
  for (std::uint64_t at = from; at < size && key.size() <= size - at;) {
    const std::string window = Read(at, kWindow + key.size() - 1);
    const std::uint64_t hit = FindOccurrence(window, key);
    if (hit != kNotFound) return at + hit;
    if (window.size() < kWindow + key.size() - 1) break;
    at += kWindow;
  }
  return kNotFound;
}

std::string BookImage::ReadBytes(std::uint64_t offset, std::uint64_t count) const {
  if (!source_ || offset >= size_) return {};
  const std::uint64_t wanted = std::min(count, size_ - offset);
  RefuseUnholdableRead(wanted);
  return source_->Read(offset, wanted);
}

void RefuseUnholdableRead(std::uint64_t count) {
  // A 32-bit program cannot hold every span a large file has: say so rather
  // than let the length wrap.
  if (count > std::string().max_size() / 2)
    throw std::length_error("an entry of " + std::to_string(count) + " bytes is too large to read");
}

std::uint64_t BookImage::ScanFrom(std::uint64_t from, std::string_view key) const {
  return source_ ? source_->Scan(from, key, size_) : kNotFound;
}

void BookImage::Assign(std::string bytes) {
  Clear();
  auto source = std::make_unique<Source>();
  source->bytes = std::move(bytes);
  size_ = source->bytes.size();
  source_ = std::move(source);
  Build(source_->bytes);
}

void BookImage::OpenFile(const fs::path& path) {
  Clear();
  auto source = std::make_unique<Source>();
  source->file = std::make_unique<ReadOnlyFile>(path);
  if (!source->file->regular())
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "Cannot read file \"" + Utf8Of(path) + "\": not a regular file");
  const std::uint64_t size = source->file->size();
  const ReadOnlyFile& file = *source->file;
  source_ = std::move(source);
  size_ = size;
  try {
    if (file.ScanMapped(size, path, [&](std::string_view bytes) { Build(bytes); })) return;
  } catch (...) {
    Clear();
    throw;
  }
  Clear();
  throw std::system_error(EIO, std::generic_category(),
                          "cannot read file \"" + Utf8Of(path) + "\"");
}

}  // namespace ebook
