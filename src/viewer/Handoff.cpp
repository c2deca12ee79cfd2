#include "viewer/Handoff.h"

#include <system_error>

#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/BookImage.h"

namespace ebook {

namespace fs = std::filesystem;

namespace {

// Asked only after an attempt has failed, so even a zero retryLimit allows one try.
bool GivesUp(const HandoffEnvironment& env, std::chrono::steady_clock::time_point deadline) {
  return std::chrono::steady_clock::now() >= deadline || (env.endRequested && env.endRequested());
}

}  // namespace

bool IsHandoffCopy(const fs::path& executable) {
  return AsciiUpper(Utf8Of(executable.filename())) == AsciiUpper(kHandoffCopyName);
}

void DeleteWithRetry(const fs::path& file, const HandoffEnvironment& env) {
  const auto deadline = std::chrono::steady_clock::now() + env.retryLimit;
  for (;;) {
    std::error_code ec;
    // Only a file known to be absent is gone; a status that cannot be read is not.
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return;
    if (fs::remove(file, ec)) return;
    // A read-only file: add the owner's write permission, keep the rest.
    std::error_code statusError;
    // statusError is kept apart from `ec`, which must still hold the reason remove failed when the
    // exception text is built below.
    const fs::file_status status = fs::symlink_status(file, statusError);
    if (!statusError && status.type() == fs::file_type::regular &&
        (status.permissions() & fs::perms::owner_write) == fs::perms::none)
      fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, statusError);
    if (GivesUp(env, deadline))
      throw HandoffError("Cannot delete \"" + Utf8Of(file) + "\": " + ec.message());
    if (env.waitProcessingMessages) env.waitProcessingMessages(10);
  }
}

void WaitUntilEnded(const fs::path& file, const HandoffEnvironment& env) {
  RunningLockProbe probe(file);
  const auto deadline = std::chrono::steady_clock::now() + env.retryLimit;
  while (probe.StillHeld()) {
    if (GivesUp(env, deadline))
      throw HandoffError("Cannot delete \"" + Utf8Of(file) + "\": " +
                         std::make_error_code(std::errc::resource_unavailable_try_again).message());
    if (env.waitProcessingMessages) env.waitProcessingMessages(10);
  }
}

bool RunHandoff(const HandoffEnvironment& env) {
  std::error_code ec;
  fs::current_path(env.executable.parent_path(), ec);

  if (env.firstArgument == kHandoffWord) {
    // The producer may spell the copy's name in any letter case.
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(".", ec))
      if (AsciiUpper(Utf8Of(entry.path().filename())) == AsciiUpper(kHandoffCopyName))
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
  if (env.firstArgument.empty())
    throw HandoffError("No viewer to replace was named on the command line.");
  const std::string image = ReadWholeFile(env.executable);
  const fs::path target = PathFromUtf8(env.firstArgument);
  WaitUntilEnded(target, env);
  DeleteWithRetry(target, env);
  if (!image.empty()) WriteWholeFile(target, image);
  fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
  if (env.launch) env.launch(fs::absolute(target, ec), {kHandoffWord});
  return true;
}

}  // namespace ebook
