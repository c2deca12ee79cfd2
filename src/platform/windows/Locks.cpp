// LockFileEx locks belong to the open handle, so a crash lets go of them.
#include "platform/Locks.h"

#include "platform/windows/WindowsText.h"

namespace ebook {

namespace fs = std::filesystem;

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

ExclusiveFileLock::ExclusiveFileLock(const fs::path& path) {
  // A link planted at the lock's name is opened as itself, not followed.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  handle_ = reinterpret_cast<std::intptr_t>(file);
  if (file == INVALID_HANDLE_VALUE) return;
  OVERLAPPED whole{};
  held_ = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) != 0;
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (Handle(handle_) == INVALID_HANDLE_VALUE) return;
  if (held_) {
    // Let go at once: a lock released by closing may linger a while.
    OVERLAPPED whole{};
    ::UnlockFileEx(Handle(handle_), 0, 1, 0, &whole);
  }
  ::CloseHandle(Handle(handle_));
}

// Windows keeps a running executable's file from being deleted or replaced:
// that is the claim, and nothing needs to be held here.
RunningLock::RunningLock(const fs::path&)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)), held_(true) {}

RunningLock::~RunningLock() = default;

RunningLockProbe::RunningLockProbe(const fs::path&)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {}

RunningLockProbe::~RunningLockProbe() = default;

// Deleting the file is the test on Windows: it fails while the program runs.
bool RunningLockProbe::StillHeld() { return false; }

// Opened without sharing, the mark cannot be opened by anyone else while its
// run lives; creating it that way holds it from the first moment.
InUseMark::InUseMark(const fs::path& path)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  handle_ = reinterpret_cast<std::intptr_t>(file);
  held_ = file != INVALID_HANDLE_VALUE;
}

InUseMark::~InUseMark() {
  if (Handle(handle_) != INVALID_HANDLE_VALUE) ::CloseHandle(Handle(handle_));
}

InUseMark::State InUseMark::Probe(const fs::path& path) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return ::GetLastError() == ERROR_SHARING_VIOLATION ? State::kHeld : State::kNone;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool plain = ::GetFileInformationByHandle(file, &info) &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
  ::CloseHandle(file);
  return plain ? State::kAbandoned : State::kNone;
}

}  // namespace ebook
