// flock locks: they belong to the open file, so a crash lets go of them.
#include "platform/Locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ebook {

namespace fs = std::filesystem;

namespace {

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

ExclusiveFileLock::ExclusiveFileLock(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  handle_ = fd;
  if (fd < 0) return;
  int result;
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  held_ = result == 0;
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (Descriptor(handle_) >= 0) ::close(Descriptor(handle_));
}

RunningLock::RunningLock(const fs::path& executable) {
  const int fd = ::open(executable.c_str(), O_RDONLY | O_CLOEXEC);
  handle_ = fd;
  held_ = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
}

RunningLock::~RunningLock() {
  if (Descriptor(handle_) >= 0) ::close(Descriptor(handle_));
}

RunningLockProbe::RunningLockProbe(const fs::path& executable)
    : handle_(::open(executable.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)) {}

RunningLockProbe::~RunningLockProbe() {
  if (Descriptor(handle_) >= 0) ::close(Descriptor(handle_));
}

bool RunningLockProbe::StillHeld() {
  const int fd = Descriptor(handle_);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

InUseMark::InUseMark(const fs::path& path) : handle_(-1) {
  // Locked under a name of its own first, then renamed: a run looking for
  // abandoned folders never sees the mark unheld.
  fs::path draft = path;
  draft += ".new";
  const int fd = ::open(draft.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  handle_ = fd;
  held_ = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::rename(draft.c_str(), path.c_str()) == 0;
  if (!held_) ::unlink(draft.c_str());
}

InUseMark::~InUseMark() {
  if (Descriptor(handle_) >= 0) ::close(Descriptor(handle_));
}

InUseMark::State InUseMark::Probe(const fs::path& path) {
  // The temporary folder may be shared: only a regular file of this user's,
  // in a folder of this user's, is a mark. Opened without waiting, so that a
  // FIFO planted under the mark's name cannot hold the start up.
  struct stat folder {};
  if (::lstat(path.parent_path().c_str(), &folder) != 0 || folder.st_uid != ::geteuid())
    return State::kNone;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return State::kNone;
  struct stat mark {};
  State state = State::kAbandoned;
  if (::fstat(fd, &mark) != 0 || !S_ISREG(mark.st_mode) || mark.st_uid != ::geteuid())
    state = State::kNone;
  else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    state = errno == EWOULDBLOCK ? State::kHeld : State::kNone;
  ::close(fd);
  return state;
}

}  // namespace ebook
