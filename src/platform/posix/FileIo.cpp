/*
 * Reads and writes whole files on POSIX systems and reports failures as std::system_error with the
 * file's name. The readers end in ReadToEnd, which goes by the bytes that arrive, not by the size
 * fstat gave. An AtomicFileWriter gathers bytes in a hidden file beside the target; Commit renames
 * it into place, and without that the destructor deletes it. WriteFileBelow walks down from a root
 * folder through open descriptors, refusing links among the levels below the root.
 */
#include "common/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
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
  // EINTR means that a signal came before any byte was transferred, so the same step can run again
  // unchanged.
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
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and reports whether the close succeeded (a write can fail late).
  bool Close() {
    // The descriptor is forgotten even when the close fails, so that the destructor does not close
    // the same number twice.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Reads `fd` to its end; more than `maxBytes` (a file that grew while being
// read) is an error.
std::string ReadToEnd(int fd, const fs::path& path, std::size_t expected, std::uint64_t maxBytes) {
  std::string bytes;
  bytes.reserve(expected);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = Retrying([&] { return ::read(fd, buffer, sizeof buffer); });
    if (n == 0) break;
    if (n < 0) ThrowFileError(errno, "Cannot read", path);
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Checked after each append: a file of exactly `maxBytes` passes, and a longer one is given up
    // at most one buffer (65536 bytes) past the limit.
    if (bytes.size() > maxBytes)
      throw std::system_error(std::make_error_code(std::errc::file_too_large),
                              "Cannot read file \"" + path.string() + "\": too large");
  }
  return bytes;
}

}  // namespace

std::string ReadWholeFile(const fs::path& path) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) ThrowFileError(errno, "Cannot open", path);
  struct stat st {};
  // Only a hint for the reservation: a pipe or a file in /proc reports size 0 and is still read to
  // its end.
  const std::size_t expected =
      ::fstat(file.get(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::string bytes = ReadToEnd(file.get(), path, expected, UINT64_MAX);
  return bytes;
}

// Overwrites in place: O_TRUNC empties an existing file at once, so a failure midway leaves it
// incomplete. AtomicFileWriter keeps the old content in that case.
void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.get() < 0) ThrowFileError(errno, "Cannot create", path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        Retrying([&] { return ::write(file.get(), bytes.data() + done, bytes.size() - done); });
    if (n < 0) ThrowFileError(errno, "Cannot write", path);
    done += static_cast<std::size_t>(n);
  }
  if (!file.Close()) ThrowFileError(errno, "Cannot write", path);
}

namespace {

// Writes all of `bytes` to `fd`; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes) {
  // write may take fewer bytes than offered: if it accepts 4 of 10, the remaining 6 are offered
  // next.
  while (!bytes.empty()) {
    const ssize_t n = Retrying([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// `requested`, less the permission classes an existing target denies entirely.
mode_t KeepPrivacy(mode_t requested, mode_t existing) {
  // With 0644 requested, an existing 0600 gives 0600 and an existing 0640 gives 0640. A class with
  // any bit set keeps what was requested.
  mode_t mode = requested & 0777;
  if ((existing & 0070) == 0) mode &= ~mode_t(0070);
  if ((existing & 0007) == 0) mode &= ~mode_t(0007);
  return mode;
}

std::string RandomSuffix() {
  // Seeded once per process, with the process id in the upper 32 bits so that two running
  // processes get different seeds. A clash of names is still possible; the caller's O_EXCL detects
  // it.
  static std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())
                                                             << 32);
  static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += digits[random() % 36];
  return suffix;
}

}  // namespace

std::string ReadRegularFile(const fs::path& path, std::uint64_t maxBytes) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) ThrowFileError(errno, "Cannot open", path);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) ThrowFileError(errno, "Cannot read", path);
  // Asked of the open descriptor, not of the path, so the answer holds for the very file that is
  // read below.
  if (!S_ISREG(st.st_mode))
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "Cannot read file \"" + path.string() + "\": not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    throw std::system_error(std::make_error_code(std::errc::file_too_large),
                            "Cannot read file \"" + path.string() + "\": too large (" +
                                std::to_string(st.st_size) + " bytes)");
  ::fcntl(file.get(), F_SETFL, O_RDONLY);
  return ReadToEnd(file.get(), path, static_cast<std::size_t>(st.st_size), maxBytes);
}

AtomicFileWriter::AtomicFileWriter(const fs::path& target, fs::perms mode) : target_(target) {
  mode_t wanted = static_cast<mode_t>(mode) & 0777;
  struct stat st {};
  // lstat sees a link itself: a link keeps the requested mode and is replaced by Commit's rename,
  // while the file it points to stays untouched. A missing target is fine too.
  if (::lstat(target.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode))
      wanted = KeepPrivacy(wanted, st.st_mode);
    else if (!S_ISLNK(st.st_mode))
      throw std::system_error(
          std::make_error_code(std::errc::invalid_argument),
          "Cannot replace file \"" + target.string() + "\": not a regular file");
  }
  // rename works only within one file system, so the temporary file goes into the target's own
  // folder.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Only a name already taken leads to another try, and the 101st failure is final. For
  // `notes.txt` a name looks like `.notes.txt.ab12cd34ef.part`.
  for (int attempt = 0; handle_ < 0; ++attempt) {
    std::string name(1, '.');
    name += target.filename().string();
    name += '.';
    name += RandomSuffix();
    name += ".part";
    temp_ = folder / name;
    // Mode 0600 keeps other users out until fchmod sets the final mode, which the umask does not
    // reduce as it would a mode given to open.
    handle_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (handle_ < 0 && (errno != EEXIST || attempt >= 100)) {
      const int error = errno;
      temp_.clear();
      ThrowFileError(error, "Cannot create a temporary file beside", target);
    }
  }
  if (::fchmod(static_cast<int>(handle_), wanted) != 0) {
    // A constructor that throws gets no destructor call, so the file is closed and deleted here,
    // after saving errno from those calls.
    const int error = errno;
    ::close(static_cast<int>(handle_));
    handle_ = -1;
    ::unlink(temp_.c_str());
    ThrowFileError(error, "Cannot set the permissions of", temp_);
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  // A name left in `temp_` means that Commit did not get as far as the rename.
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (handle_ < 0 || !WriteAll(static_cast<int>(handle_), bytes))
    ThrowFileError(errno, "Cannot write", target_);
}

void AtomicFileWriter::Commit() {
  const int fd = static_cast<int>(handle_);
  // Given up first, because each path below closes `fd` itself.
  handle_ = -1;
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file. EINVAL says that this file cannot be synced and is let pass.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    const int error = errno;
    ::close(fd);
    ThrowFileError(error, "Cannot write", target_);
  }
  if (::close(fd) != 0) ThrowFileError(errno, "Cannot write", target_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0)
    ThrowFileError(errno, "Cannot replace", target_);
  temp_.clear();
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, fs::perms mode) {
  AtomicFileWriter writer(path, mode);
  writer.Write(bytes);
  writer.Commit();
}

void WriteFileBelow(const fs::path& root, std::string_view relative, std::string_view bytes) {
  const fs::path whole = root / fs::path(relative);
  FileHandle folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) ThrowFileError(errno, "Cannot open folder of", whole);
  std::string_view rest = relative;
  // `a//b/c.txt` gives the levels `a`, empty and `b`, and leaves `c.txt` in `rest`. A leading
  // slash is just an empty level, so the walk stays below `root`.
  for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    const std::string level(rest.substr(0, slash));
    rest.remove_prefix(slash + 1);
    if (level.empty() || level == ".") continue;  // the same folder
    if (level == "..")
      throw std::system_error(
          std::make_error_code(std::errc::invalid_argument),
          "Cannot create file \"" + whole.string() + "\": not inside the folder");
    // EEXIST tells only that the name is taken; the openat below finds out whether a real folder
    // has it.
    if (::mkdirat(folder.get(), level.c_str(), 0777) != 0 && errno != EEXIST)
      ThrowFileError(errno, "Cannot create the folder of", whole);
    const int next =
        ::openat(folder.get(), level.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      const int error = errno == ELOOP ? ENOTDIR : errno;  // a link where a folder should be
      ThrowFileError(error, "Cannot create the folder of", whole);
    }
    folder.Reset(next);
  }
  // A `relative` that ends in a slash leaves nothing here and is refused; folders made on the way
  // stay.
  const std::string name(rest);
  if (name.empty() || name == "." || name == "..")
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "Cannot create file \"" + whole.string() + "\": not a file name");
  int fd = ::openat(folder.get(), name.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    // Only a regular file is replaced, and by a new file: a hard link to a file
    // elsewhere is not written through either.
    struct stat st {};
    if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(st.st_mode))
      throw std::system_error(std::make_error_code(std::errc::file_exists),
                              "Cannot create file \"" + whole.string() +
                                  "\": something other than a file (a link?) stands there");
    if (::unlinkat(folder.get(), name.c_str(), 0) != 0)
      ThrowFileError(errno, "Cannot replace", whole);
    // O_EXCL again: should something take the name after the unlink, this fails instead of writing
    // into it.
    fd = ::openat(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0644);
  }
  if (fd < 0) ThrowFileError(errno, "Cannot create", whole);
  FileHandle file(fd);
  if (!WriteAll(file.get(), bytes) || !file.Close()) {
    // Saved before unlinkat, which removes the partial file and may change errno.
    const int error = errno;
    ::unlinkat(folder.get(), name.c_str(), 0);
    ThrowFileError(error, "Cannot write", whole);
  }
}

}  // namespace ebook
