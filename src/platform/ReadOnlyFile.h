#pragma once
// A file opened for positioned reads: the book image's bytes come through it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace ebook {

class ReadOnlyFile {
 public:
  // Opens `path` for reading without waiting (opening a FIFO does not block
  // for a writer); other programs may still read, replace or delete the file.
  // Throws std::system_error naming the file.
  explicit ReadOnlyFile(const std::filesystem::path& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // A regular file (not a folder, FIFO or device), and its size when opened.
  bool regular() const { return regular_; }
  std::uint64_t size() const { return size_; }

  // Reads up to `count` bytes at `offset` into `out`; fewer when the file
  // ends first (or has shrunk) or cannot be read. Safe from several threads.
  std::size_t ReadAt(std::uint64_t offset, char* out, std::size_t count) const;

  // Maps the first `size` bytes read-only and hands them to `scan`, then
  // drops the mapping. Returns false when the file was cut short while
  // `scan` ran (the bytes it saw past the new end were zeros and its result
  // must be thrown away). Throws std::system_error naming `path` when the
  // file cannot be mapped (on a 32-bit system, a file larger than the free
  // address space).
  bool ScanMapped(std::uint64_t size, const std::filesystem::path& path,
                  const std::function<void(std::string_view)>& scan) const;

 private:
  std::intptr_t handle_;  // a descriptor or a HANDLE
  bool regular_ = false;
  std::uint64_t size_ = 0;
};

}  // namespace ebook
