#include "platform/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace ebook {

namespace {

// The handler only writes to this pipe; a thread reads it and passes the
// request on, outside the signal's context.
int g_endPipe[2] = {-1, -1};
std::function<void()> g_endRequest;

void NoteSignal(int) {
  // write is allowed in a signal handler but may change errno, which the interrupted code could be
  // about to read.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_endPipe[1], &byte, 1);
  errno = saved;
}

void ForwardRequests() {
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(g_endPipe[0], &byte, 1);
    if (got == 1 && g_endRequest) {
      g_endRequest();
    } else if (got == 0 || (got < 0 && errno != EINTR)) {
      return;
    }
  }
}

}  // namespace

bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> args{program.string()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which must not grow after this.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

void OnEndRequest(std::function<void()> request) {
  if (g_endPipe[0] >= 0) {
    g_endRequest = std::move(request);
    return;
  }
  // Close-on-exec: programs started later (a preview's book) do not hold it.
  if (::pipe2(g_endPipe, O_CLOEXEC) != 0) return;
  g_endRequest = std::move(request);
  std::thread(ForwardRequests).detach();
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

}  // namespace ebook
