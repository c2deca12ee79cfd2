#pragma once
// Locks between processes: one save of the per-user bookmarks at a time, and
// the running viewer's claim on its own executable.

#include <cstdint>
#include <filesystem>

namespace ebook {

// Holds an exclusive lock on the file `path` (created when missing, never
// through a link) while it lives; waits for another holder to let go.
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(const std::filesystem::path& path);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
  bool held() const { return held_; }

 private:
  std::intptr_t handle_;
  bool held_ = false;
};

// A running viewer's claim on its own executable, held while it lives and
// not inherited by programs it starts. Where a running executable's file
// cannot be deleted anyway (Windows), the system itself holds the claim.
class RunningLock {
 public:
  explicit RunningLock(const std::filesystem::path& executable);
  ~RunningLock();
  RunningLock(const RunningLock&) = delete;
  RunningLock& operator=(const RunningLock&) = delete;
  bool held() const { return held_; }

 private:
  std::intptr_t handle_;
  bool held_ = false;
};

// Asks whether a running viewer still holds its claim on `executable`.
class RunningLockProbe {
 public:
  // Opens the file to ask (never through a link); a file that is gone or
  // cannot be opened counts as ended.
  explicit RunningLockProbe(const std::filesystem::path& executable);
  ~RunningLockProbe();
  RunningLockProbe(const RunningLockProbe&) = delete;
  RunningLockProbe& operator=(const RunningLockProbe&) = delete;
  // True while some running viewer holds the claim. Where the system holds it
  // (Windows), always false: deleting the file is the test there.
  bool StillHeld();

 private:
  std::intptr_t handle_;
};

// The mark of a folder in use: a file inside it, held by the run that made
// the folder for as long as that run lives. The system lets go of a dead
// process's marks, so a later run can tell a folder left behind by a crash.
class InUseMark {
 public:
  enum class State { kNone, kHeld, kAbandoned };

  // Creates the mark `path`, which must not exist, and holds it; it is held
  // before it can be seen under its name. held() tells whether that worked.
  explicit InUseMark(const std::filesystem::path& path);
  ~InUseMark();
  InUseMark(const InUseMark&) = delete;
  InUseMark& operator=(const InUseMark&) = delete;
  bool held() const { return held_; }

  // kNone when there is no mark at `path` that this user may open (or it is a
  // link, or on POSIX not a regular file of this user's in a folder of this
  // user's); kHeld while a live process holds it; kAbandoned otherwise.
  static State Probe(const std::filesystem::path& path);

 private:
  std::intptr_t handle_;
  bool held_ = false;
};

}  // namespace ebook
