// Where the image's bytes come from: a string in memory, or the book file read
// with positioned reads. Opening a file indexes it through a read-only mapping
// that is dropped right after, so only the index stays in memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "common/Occurrences.h"
#include "container/BookImage.h"
#include "container/BookImageSource.h"

namespace ebook {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowFileError(int error, const fs::path& path) {
  throw std::system_error(error, std::generic_category(),
                          "cannot read file \"" + path.string() + "\"");
}

// The mapping the current thread is indexing. A file cut short meanwhile makes
// the pages past its new end raise SIGBUS; the handler puts a zero page there
// and notes it, so the scan runs on and its result is thrown away.
thread_local char* tGuardBegin = nullptr;
thread_local char* tGuardEnd = nullptr;
thread_local volatile sig_atomic_t tGuardHit = 0;

void OnBusError(int signal, siginfo_t* info, void*) {
  char* const at = static_cast<char*>(info->si_addr);
  if (tGuardBegin && at >= tGuardBegin && at < tGuardEnd) {
    const long page = sysconf(_SC_PAGESIZE);
    char* const pageStart =
        tGuardBegin + ((at - tGuardBegin) / page) * page;  // the mapping starts page-aligned
    if (mmap(pageStart, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      tGuardHit = 1;
      return;
    }
  }
  // Not ours: the default action on the repeated fault.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigaction(signal, &plain, nullptr);
}

void InstallBusGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
  });
}

}  // namespace

BookImage::Source::~Source() {
  if (fd >= 0) ::close(fd);
}

std::string BookImage::Source::Read(std::uint64_t offset, std::uint64_t count) const {
  if (fd < 0) {
    if (offset >= bytes.size()) return {};
    return bytes.substr(offset, count);
  }
  std::string out(count, '\0');
  std::uint64_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, out.data() + done, count - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the file ended (or shrank) or cannot be read: a short read
    done += static_cast<std::uint64_t>(n);
  }
  out.resize(done);
  return out;
}

std::uint64_t BookImage::Source::Scan(std::uint64_t from, std::string_view key,
                                      std::uint64_t size) const {
  if (fd < 0) return FindOccurrence(bytes, key, from);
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
  return source_->Read(offset, std::min(count, size_ - offset));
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
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  source->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source->fd < 0) ThrowFileError(errno, path);
  struct stat info {};
  if (::fstat(source->fd, &info) != 0) ThrowFileError(errno, path);
  if (!S_ISREG(info.st_mode))
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "Cannot read file \"" + path.string() + "\": not a regular file");
  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  source_ = std::move(source);
  size_ = size;
  if (size == 0) {
    Build({});
    return;
  }
  // Populated at once: one call maps the cached pages instead of a fault
  // for every few of them.
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, source_->fd, 0);
  if (mapped == MAP_FAILED) {
    const int error = errno;
    Clear();
    ThrowFileError(error, path);
  }
  InstallBusGuard();
  tGuardBegin = static_cast<char*>(mapped);
  tGuardEnd = tGuardBegin + size;
  tGuardHit = 0;
  try {
    Build(std::string_view(tGuardBegin, size));
  } catch (...) {
    tGuardBegin = tGuardEnd = nullptr;
    ::munmap(mapped, size);
    Clear();
    throw;
  }
  const bool cut = tGuardHit != 0;
  tGuardBegin = tGuardEnd = nullptr;
  ::munmap(mapped, size);
  if (cut) {
    Clear();
    ThrowFileError(EIO, path);
  }
}

}  // namespace ebook
