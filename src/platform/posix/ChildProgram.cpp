/*
 * Runs one child program per object with its standard output on a pipe, and hands that output back
 * line by line. Start spawns the child and stores its pid and the pipe's read end in State;
 * TakeLines then drains the pipe, while Ended asks for the exit status without waiting and keeps
 * it once known. End requests a stop, goes on draining and kills a child that lingers; the
 * destructor calls it when the child still runs.
 */
#include "platform/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace ebook {

struct ChildProgram::State {
  pid_t pid = -1;
  int output = -1;  // the read end of its standard output
  // Output after the last newline, kept between TakeLines calls: reading "ab\ncd" returns "ab" and
  // leaves "cd" here until its newline comes.
  std::string pending;
  std::optional<int> status;
};

ChildProgram::ChildProgram() : state_(std::make_unique<State>()) {}

ChildProgram::~ChildProgram() {
  if (state_->pid > 0 && !Ended()) End();
  if (state_->output >= 0) ::close(state_->output);
}

bool ChildProgram::Start(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const Environment& environment) {
  if (state_->pid > 0) return false;
  std::vector<std::string> args{program.string()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // This program's environment, with the given names replaced.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    // The "=" is compared too, so replacing HOME leaves HOMEDIR=x alone.
    for (const auto& [name, value] : environment)
      replaced = replaced || std::strncmp(*e, (name + "=").c_str(), name.size() + 1) == 0;
    if (!replaced) env.emplace_back(*e);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipe[2];
  // Close-on-exec drops both ends in the child except the copy that dup2 puts on standard output;
  // the parent closes its own write end below, or reading would never meet the end of file.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  pid_t pid = -1;
  const int failed =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (failed != 0) {
    ::close(pipe[0]);
    return false;
  }
  state_->pid = pid;
  state_->output = pipe[0];
  return true;
}

std::vector<std::string> ChildProgram::TakeLines(int milliseconds) {
  std::vector<std::string> lines;
  if (state_->output < 0) {
    // Nothing more will come; waiting still paces a caller that loops on this.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return lines;
  }
  pollfd p{state_->output, POLLIN, 0};
  // Only the wait for the first bytes may take time; afterwards the loop takes what is already
  // there, so a partial line can end the call with no lines.
  while (::poll(&p, 1, lines.empty() ? milliseconds : 0) > 0) {
    char buffer[4096];
    const ssize_t got = ::read(state_->output, buffer, sizeof buffer);
    if (got <= 0) {
      ::close(state_->output);
      state_->output = -1;
      break;
    }
    state_->pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = state_->pending.find('\n')) != std::string::npos;) {
      lines.push_back(state_->pending.substr(0, end));
      state_->pending.erase(0, end + 1);
    }
    milliseconds = 0;
  }
  return lines;
}

std::optional<int> ChildProgram::Ended() {
  if (state_->status || state_->pid <= 0) return state_->status;
  int raw = 0;
  const pid_t got = ::waitpid(state_->pid, &raw, WNOHANG);
  // ECHILD: the system reaped it already (SIGCHLD ignored by whoever started
  // this program); it has ended, its status is lost.
  if (got == -1 && errno == ECHILD) return state_->status = 0;
  if (got != state_->pid) return std::nullopt;
  // An exit with 3 gives 3; death by SIGTERM (15) gives 143.
  state_->status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return state_->status;
}

int ChildProgram::End() {
  if (state_->pid <= 0) return 0;
  if (!Ended()) ::kill(state_->pid, SIGTERM);
  // 100 rounds of 50 ms give the child about five seconds to end by itself.
  for (int i = 0; i < 100 && !Ended(); ++i) {
    TakeLines(0);  // a full pipe would keep it from ending
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!Ended()) {
    ::kill(state_->pid, SIGKILL);
    int raw = 0;
    while (::waitpid(state_->pid, &raw, 0) == -1 && errno == EINTR) {
    }
    state_->status = 128 + SIGKILL;
  }
  return *state_->status;
}

}  // namespace ebook
