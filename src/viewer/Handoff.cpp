#include "viewer/Handoff.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "container/BookImage.h"

namespace ebook {

namespace fs = std::filesystem;

bool IsHandoffCopy(const fs::path& executable) {
  return AsciiUpper(executable.filename().string()) == AsciiUpper(kHandoffCopyName);
}

void DeleteWithRetry(const fs::path& file, const HandoffEnvironment& env) {
  const auto deadline = std::chrono::steady_clock::now() + env.retryLimit;
  for (;;) {
    std::error_code ec;
    // Only a file known to be absent is gone; a status that cannot be read is not.
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return;
    if (fs::remove(file, ec)) return;
    // A read-only file: add the owner's write permission, keep the rest.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
      ::chmod(file.c_str(), (st.st_mode & 07777) | S_IWUSR);
    if (std::chrono::steady_clock::now() >= deadline)
      throw HandoffError("Cannot delete \"" + file.string() + "\": " + ec.message());
    if (env.waitProcessingMessages) env.waitProcessingMessages(10);
  }
}

RunningLock::RunningLock(const fs::path& executable) {
  fd_ = ::open(executable.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0 && ::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RunningLock::~RunningLock() {
  if (fd_ >= 0) ::close(fd_);
}

void WaitUntilEnded(const fs::path& file, const HandoffEnvironment& env) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + env.retryLimit;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      throw HandoffError("Cannot delete \"" + file.string() +
                         "\": " + std::generic_category().message(EWOULDBLOCK));
    }
    if (env.waitProcessingMessages) env.waitProcessingMessages(10);
  }
  ::close(fd);
}

bool RunHandoff(const HandoffEnvironment& env) {
  std::error_code ec;
  fs::current_path(env.executable.parent_path(), ec);

  if (env.argument1 == kHandoffWord) {
    // The producer may spell the copy's name in any letter case.
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(".", ec))
      if (AsciiUpper(entry.path().filename().string()) == AsciiUpper(kHandoffCopyName))
        copies.push_back(entry.path().filename());
    for (const auto& copy : copies) {
      try {
        DeleteWithRetry(copy, env);
      } catch (const HandoffError& e) {
        // A leftover copy harms nobody; the book it restarted must still open.
        if (!env.reportProblem) throw;
        env.reportProblem(e.what());
      }
    }
  }

  if (!IsHandoffCopy(env.executable)) return false;
  if (env.argument1.empty())
    throw HandoffError("No viewer to replace was named on the command line.");
  const std::string image = ReadWholeFile(env.executable);
  const fs::path target = env.argument1;
  WaitUntilEnded(target, env);
  DeleteWithRetry(target, env);
  if (!image.empty()) WriteWholeFile(target, image);
  fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
  if (env.launch) env.launch(fs::absolute(target, ec), {kHandoffWord});
  return true;
}

}  // namespace ebook
