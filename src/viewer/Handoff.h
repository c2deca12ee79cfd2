#pragma once
// The self-replacement hand-off. A producer writes a new viewer as
// "temp0a0.exe" into the folder of the viewer to replace and starts it with
// that viewer's path as argument 1. The copy waits until the target has
// ended and can be deleted, writes its own bytes there, starts it with
// "deltemp" and ends; the target, started with "deltemp", deletes the copy
// from its own folder.
//
// Where a running program's file can be deleted at once (Linux), "can be
// deleted" says nothing about whether the target still runs: every running
// viewer holds a shared lock on its own executable (RunningLock), and the copy
// waits until it can lock the target exclusively. Where it cannot (Windows),
// the deletion's retry loop is the wait.

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Locks.h"

namespace ebook {

inline constexpr char kHandoffWord[] = "deltemp";
inline constexpr char kHandoffCopyName[] = "temp0a0.exe";

// Raised when a deletion never succeeded within the time allowed, or when the
// copy was started without a target.
class HandoffError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HandoffEnvironment {
  std::filesystem::path executable;  // the running executable
  std::string firstArgument;         // the first command-line argument, "" when none
  // Services the GUI's events for about `ms` milliseconds.
  std::function<void(int ms)> waitProcessingMessages;
  // Starts `program` with `arguments` (not waiting for it).
  std::function<void(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments)>
      launch;
  // How long a deletion, or the wait for the target to end, is retried
  // before giving up.
  std::chrono::milliseconds retryLimit{30000};
  // True once the system has asked the program to end: the retries stop as
  // at the limit.
  std::function<bool()> endRequested;
  // Told about a problem that does not stop start-up (a leftover copy that
  // could not be deleted); when not set, the problem is raised instead.
  std::function<void(const std::string& message)> reportProblem;
};

// Returns once no running viewer holds the lock on `file` (or the file is
// gone, or cannot be opened to ask), retrying every 10 ms; throws HandoffError
// with DeleteWithRetry's message after the same limit.
void WaitUntilEnded(const std::filesystem::path& file, const HandoffEnvironment& env);

// True when this executable's file name, upper-cased, is "TEMP0A0.EXE".
bool IsHandoffCopy(const std::filesystem::path& executable);

// Deletes `file`, retrying every 10 ms (clearing its read-only state) while it
// exists and cannot be deleted. Returns when it is gone; throws HandoffError
// naming the file after `limit`.
void DeleteWithRetry(const std::filesystem::path& file, const HandoffEnvironment& env);

// The hand-off step of start-up. Sets the current folder to the executable's
// folder, removes a leftover copy after "deltemp" (a copy that cannot be
// removed is reported and start-up goes on), and, in the copy, waits for the
// target to end, replaces and restarts it. Returns true when this process
// must end now.
bool RunHandoff(const HandoffEnvironment& env);

}  // namespace ebook
