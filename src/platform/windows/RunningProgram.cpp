#include "platform/RunningProgram.h"

// windows.h before the headers that build on it.
// clang-format off
#include <windows.h>
#include <io.h>
#include <shellapi.h>
// clang-format on

#include <fcntl.h>

#include <cstdio>

#include "platform/windows/WindowsText.h"

namespace ebook {

namespace fs = std::filesystem;

fs::path RunningProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return fs::path(buffer);
    }
    buffer.resize(buffer.size() * 2);  // the path was cut: ask again with more room
  }
}

// A running executable's file cannot be replaced or deleted, so its path keeps
// naming the running program.
fs::path RunningProgramImage() { return RunningProgramPath(); }

std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void UseBinaryStandardOutput() { ::_setmode(::_fileno(stdout), _O_BINARY); }

namespace {

LONG WINAPI EndWithExceptionCode(EXCEPTION_POINTERS* info) {
  const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 3;
  ::TerminateProcess(::GetCurrentProcess(), code != 0 ? code : 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void FailOnCrash() {
  // Room for the handler to run on a thread whose stack has overflowed.
  ULONG guarantee = 64 * 1024;
  ::SetThreadStackGuarantee(&guarantee);
  ::SetUnhandledExceptionFilter(EndWithExceptionCode);
}

bool StandardErrorIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

}  // namespace ebook
