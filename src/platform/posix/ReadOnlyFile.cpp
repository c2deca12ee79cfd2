// Positioned reads with pread; the index scan reads through a read-only
// mapping guarded against the file being cut short under it.
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

namespace ebook {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowFileError(int error, const fs::path& path) {
  throw std::system_error(error, std::generic_category(),
                          "cannot read file \"" + path.string() + "\"");
}

// The mapping the current thread is scanning. A file cut short meanwhile makes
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

ReadOnlyFile::ReadOnlyFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) ThrowFileError(errno, path);
  handle_ = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    ThrowFileError(error, path);
  }
  regular_ = S_ISREG(info.st_mode);
  size_ = regular_ ? static_cast<std::uint64_t>(info.st_size) : 0;
  // Reads of a regular file never wait; a later read should not fail for it.
  if (regular_) ::fcntl(fd, F_SETFL, O_RDONLY);
}

ReadOnlyFile::~ReadOnlyFile() { ::close(static_cast<int>(handle_)); }

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, char* out, std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(static_cast<int>(handle_), out + done, count - done,
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the file ended (or shrank) or cannot be read: a short read
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool ReadOnlyFile::ScanMapped(std::uint64_t size, const fs::path& path,
                              const std::function<void(std::string_view)>& scan) const {
  if (size == 0) {
    scan({});
    return true;
  }
  if (size > SIZE_MAX) ThrowFileError(EFBIG, path);
  // Populated at once: one call maps the cached pages instead of a fault
  // for every few of them.
  void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ,
                        MAP_PRIVATE | MAP_POPULATE, static_cast<int>(handle_), 0);
  if (mapped == MAP_FAILED) ThrowFileError(errno, path);
  InstallBusGuard();
  tGuardBegin = static_cast<char*>(mapped);
  tGuardEnd = tGuardBegin + size;
  tGuardHit = 0;
  struct Unmap {
    void* at;
    std::size_t size;
    ~Unmap() {
      tGuardBegin = tGuardEnd = nullptr;
      ::munmap(at, size);
    }
  } unmap{mapped, static_cast<std::size_t>(size)};
  scan(std::string_view(static_cast<const char*>(mapped), static_cast<std::size_t>(size)));
  return tGuardHit == 0;
}

}  // namespace ebook
