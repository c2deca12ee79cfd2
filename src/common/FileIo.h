#pragma once
// Reading and writing whole files. Errors are std::system_error whose text
// names the file and, through the error code, says why. Each system has its
// own implementation (src/platform/<system>/FileIo.cpp): what is safe to do
// with names, links and permissions differs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ebook {

// The whole content of `path`.
std::string ReadWholeFile(const std::filesystem::path& path);

// The whole content of `path` when it is a regular file of at most `maxBytes`.
// Anything else (a FIFO, a device, a folder, a larger file) is refused without
// blocking or reading it: the error says "not a regular file" or "too large".
std::string ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes);

// Writes `bytes` to `path`, creating or truncating it (mode 0644 before the
// umask). The folder must exist.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// A new file beside `target`, renamed over it by Commit(): readers see the old
// file or the new one, never a part. The temporary file gets a fresh name and
// is created exclusively, never through a link someone placed there. The
// target may be missing or a regular file (or a link, which is replaced, not
// written through); anything else is refused. An existing target keeps its
// privacy: permission classes (group, others) it denies stay denied. The
// temporary file is removed when the writer is destroyed uncommitted.
class AtomicFileWriter {
 public:
  AtomicFileWriter(const std::filesystem::path& target, std::filesystem::perms mode);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  const std::filesystem::path& temporaryPath() const { return temp_; }

 private:
  std::filesystem::path target_, temp_;
  std::intptr_t handle_ = -1;  // a descriptor or a HANDLE
};

// One whole write through AtomicFileWriter.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::filesystem::perms mode = std::filesystem::perms(0644));

// Writes `bytes` to the file `relative` ("/"-separated, no ".." level) below
// the existing folder `root`, making missing folder levels. Nothing below
// `root` is followed when it is a symbolic link: a linked folder level is
// refused, and so is a link, folder or device standing at the file's name; an
// existing regular file is replaced by a new one. A write that fails removes
// its partial file.
void WriteFileBelow(const std::filesystem::path& root, std::string_view relative,
                    std::string_view bytes);

}  // namespace ebook
