/*
 * Starts another program without waiting for it, and passes console events such as Ctrl+C to one
 * stored callback. Windows takes a command line as a single string, so the program path and the
 * arguments are quoted where needed and joined with spaces. OnEndRequest fills the variable that
 * the console handler reads, on a thread Windows makes for it.
 */
#include "platform/Processes.h"

#include <windows.h>

#include "platform/windows/WindowsText.h"

namespace ebook {

namespace {

std::function<void()> g_endRequest;

// One argument as the C runtime's command-line parser reads it back.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  // An empty argument needs its quotes, or it would vanish from the line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes double only before a quote, which is escaped itself.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

BOOL WINAPI NoteConsoleEvent(DWORD) {
  if (g_endRequest) g_endRequest();
  // TRUE marks the event as handled, so Ctrl+C does not reach the default handler, which would end
  // the process.
  return TRUE;
}

}  // namespace

bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::wstring line;
  AppendQuoted(line, program.wstring());
  for (const std::string& argument : arguments) {
    line += L' ';
    AppendQuoted(line, WideFromUtf8(argument));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

void OnEndRequest(std::function<void()> request) {
  const bool first = !g_endRequest;
  g_endRequest = std::move(request);
  // Later calls only replace the callback; the handler is already registered.
  if (first) ::SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
}

}  // namespace ebook
