#include "platform/RunningProgram.h"

#include <unistd.h>

namespace ebook {

namespace fs = std::filesystem;

fs::path RunningProgramPath() {
  std::error_code ec;
  // Reads where the link leads, whereas RunningProgramImage returns the link itself to be opened.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path RunningProgramImage() { return "/proc/self/exe"; }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

void UseBinaryStandardOutput() {}

// A crash ends the program by its signal, a failing status already.
void FailOnCrash() {}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace ebook
