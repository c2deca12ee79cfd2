/*
 * Reads and writes whole files through POSIX descriptors, turning a failed open, read, write or
 * final close into a std::system_error that carries errno and the path. Descriptors live in a
 * FileHandle, so a throw midway still closes them, and reads and writes run through Retrying.
 * WriteFileAtomically builds on WriteWholeFile: it fills a sibling file first and renames it over
 * the target last.
 */
#include "common/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ebook {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowFileError(int error, const char* what, const fs::path& path) {
  throw std::system_error(error, std::generic_category(),
                          std::string(what) + " file \"" + path.string() + "\"");
}

// Runs `step` (a read or write returning ssize_t) until it succeeds or fails
// for a reason other than an interruption.
template <typename Step>
ssize_t Retrying(Step step) {
  for (;;) {
    const ssize_t n = step();
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Owns a descriptor; closes it on every path out.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a write can fail late).
  bool Close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor won't close the same number a second time.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

std::string ReadWholeFile(const fs::path& path) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) ThrowFileError(errno, "Cannot open", path);
  struct stat st {};
  std::string bytes;
  // The size only guides the reservation; the loop below reads until end of file, so a wrong or
  // zero size still gives the content.
  if (::fstat(file.get(), &st) == 0 && st.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = Retrying([&] { return ::read(file.get(), buffer, sizeof buffer); });
    if (n == 0) break;
    if (n < 0) ThrowFileError(errno, "Cannot read", path);
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.get() < 0) ThrowFileError(errno, "Cannot create", path);
  std::size_t done = 0;
  // write may take fewer bytes than offered: if 6 of 10 go out, the next round offers the last 4.
  while (done < bytes.size()) {
    const ssize_t n =
        Retrying([&] { return ::write(file.get(), bytes.data() + done, bytes.size() - done); });
    if (n < 0) ThrowFileError(errno, "Cannot write", path);
    done += static_cast<std::size_t>(n);
  }
  if (!file.Close()) ThrowFileError(errno, "Cannot write", path);
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, fs::perms mode) {
  const fs::path temp = path.string() + ".part";
  try {
    WriteWholeFile(temp, bytes);
    fs::permissions(temp, mode);
    fs::rename(temp, path);
  } catch (...) {
    // The error_code overload keeps a failed removal from throwing over the original error.
    std::error_code ec;
    fs::remove(temp, ec);
    throw;
  }
}

}  // namespace ebook
