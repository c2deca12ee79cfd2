#pragma once
// Shared pieces of ebook-tool's commands.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "Commands.h"
#include "container/BookImage.h"

namespace ebook::tool {

// Opens the book at `path` into `image`; on failure (also for a FIFO or a
// device) prints one line naming the book and returns
// false (exit with kNoInput). The one place the tool opens books.
bool OpenBook(const std::string& path, BookImage& image);

// Prints "ebook-tool: MESSAGE" on stderr.
void Fail(const std::string& message);

// Prints the usage line of one command and returns kUsage.
int Usage(const char* synopsis);

// The one place exceptions become exit codes: damaged stored data kDamaged,
// a source folder the writer refuses kUsage, anything else (a file that cannot
// be read or written) kNoInput.
int ExitCodeFor(const std::exception& error);

// Prints `message` as Fail does and returns ExitCodeFor(error).
int FailWith(const std::string& message, const std::exception& error);

// "LABEL: N of M UNIT" on a terminal's stderr, once the work has taken a
// second; nothing when stderr is not a terminal.
class TerminalProgress {
 public:
  TerminalProgress(const char* label, const char* unit);
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void operator()(std::size_t done, std::size_t total);

 private:
  const char* label_;
  const char* unit_;
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace ebook::tool
