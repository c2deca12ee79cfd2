#include <gtest/gtest.h>

#include "platform/ChildProgram.h"

#ifndef _WIN32
#include <signal.h>
#endif

#include <optional>
#include <string>
#include <vector>

namespace ebook {
namespace {

#ifndef _WIN32

// Runs `script` under /bin/sh until it ends, at most `rounds` waits of 50 ms;
// its lines, and its status (nullopt when it was still running).
struct ScriptRun {
  std::vector<std::string> lines;
  std::optional<int> status;
};

ScriptRun RunScript(const std::string& script, const ChildProgram::Environment& environment = {},
                    int rounds = 200) {
  ChildProgram child;
  ScriptRun run;
  if (!child.Start("/bin/sh", {"-c", script}, environment)) return run;
  for (int i = 0; i < rounds && !run.status; ++i) {
    for (std::string& line : child.TakeLines(50)) run.lines.push_back(std::move(line));
    run.status = child.Ended();
  }
  for (std::string& line : child.TakeLines(0)) run.lines.push_back(std::move(line));
  return run;
}

TEST(ChildProgramTest, ReadsWholeLinesAndTheStatus) {
  struct Case {
    const char* script;
    std::vector<std::string> lines;
    int status;
  } cases[] = {
      {"printf 'one\\ntwo\\n'", {"one", "two"}, 0},
      {"printf 'whole\\nhalf'; exit 3", {"whole"}, 3},  // a line without its end is not one
      {"echo \"$PREVIEW_TEST_NAME\"", {"given value"}, 0},
      {"kill -TERM $$", {}, 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    const ScriptRun run = RunScript(c.script, {{"PREVIEW_TEST_NAME", "given value"}});
    EXPECT_EQ(run.lines, c.lines) << c.script;
    EXPECT_EQ(run.status, std::optional<int>(c.status)) << c.script;
  }
}

TEST(ChildProgramTest, AProgramThatCannotStartSaysSo) {
  ChildProgram child;
  EXPECT_FALSE(child.Start("/nonexistent/program", {}, {}));
  EXPECT_EQ(child.Ended(), std::nullopt);
  EXPECT_EQ(child.End(), 0);
}

TEST(ChildProgramTest, EndStopsAProgramThatRuns) {
  ChildProgram child;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo started; exec sleep 60"}, {}));
  std::vector<std::string> lines;
  for (int i = 0; i < 200 && lines.empty(); ++i) lines = child.TakeLines(50);
  EXPECT_EQ(lines, std::vector<std::string>{"started"});
  EXPECT_EQ(child.End(), 128 + SIGTERM);
  EXPECT_EQ(child.Ended(), std::optional<int>(128 + SIGTERM));
}

TEST(ChildProgramTest, AProgramReapedUnseenStillEnds) {
  // Started by a parent that ignores SIGCHLD, this program's children are
  // reaped by the system; waiting for one must not go on for ever.
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &saved), 0);
  const ScriptRun run = RunScript("exit 0");
  ::sigaction(SIGCHLD, &saved, nullptr);
  EXPECT_TRUE(run.status.has_value());
}

#else

TEST(ChildProgramTest, WindowsCannotWatchProgramsYet) {
  ChildProgram child;
  EXPECT_FALSE(child.Start("cmd.exe", {}, {}));
  EXPECT_EQ(child.End(), 0);
}

#endif

}  // namespace
}  // namespace ebook
