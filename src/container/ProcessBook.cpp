#include "container/ProcessBook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <system_error>

namespace ebook {

namespace fs = std::filesystem;

BookImage& TheBookImage() {
  static BookImage image;
  return image;
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

std::string ReadWholeFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw std::system_error(errno, std::generic_category(),
                            "Cannot open file \"" + path.string() + "\"");
  struct stat st {};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw std::system_error(err, std::generic_category(),
                              "Cannot read file \"" + path.string() + "\"");
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void LoadBookImageFrom(const fs::path& path) { TheBookImage().Assign(ReadWholeFile(path)); }

void LoadBookImage() { LoadBookImageFrom("/proc/self/exe"); }

void StringToStream(std::string_view text, std::iostream& stream) {
  stream.clear();
  stream.seekp(0);
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  stream.seekp(0);
  stream.seekg(0);
}

void StringToFile(std::string_view text, const fs::path& path) {
  if (text.empty()) return;
  fs::path target = path;
  if (target.is_relative()) target = ExecutablePath().parent_path() / target;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    throw std::system_error(errno, std::generic_category(),
                            "Cannot create file \"" + target.string() + "\"");
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw std::system_error(err, std::generic_category(),
                              "Cannot write file \"" + target.string() + "\"");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0)
    throw std::system_error(errno, std::generic_category(),
                            "Cannot write file \"" + target.string() + "\"");
}

void EntryToFile(const BookImage& image, std::string_view name, const fs::path& path) {
  std::string text;
  image.GetEntry(name, text);
  StringToFile(text, path);
}

}  // namespace ebook
