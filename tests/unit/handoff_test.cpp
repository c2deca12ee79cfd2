#include "viewer/Handoff.h"

#include <gtest/gtest.h>

#include <optional>

#include "TestPlatform.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

class HandoffTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = fs::current_path(); }
  // Back out of the folder before it is removed (Windows cannot remove a
  // folder some process stands in).
  void TearDown() override { fs::current_path(saved_); }
  HandoffEnvironment Env(const std::string& exe, const std::string& arg) {
    HandoffEnvironment env;
    env.executable = dir_ / exe;
    env.firstArgument = arg;
    env.waitProcessingMessages = [this](int) { ++waits_; };
    env.launch = [this](const fs::path& p, const std::vector<std::string>& a) {
      launched_ = Utf8Of(p) + " " + a.at(0);
    };
    env.retryLimit = std::chrono::milliseconds(200);
    return env;
  }
  fs::path saved_;
  test::ScratchFolder scratch_{"ebook-handoff"};
  const fs::path dir_ = scratch_.path();
  int waits_ = 0;
  std::string launched_;
};

TEST_F(HandoffTest, DeltempRemovesTheCopyOnlyForTheExactWord) {
  WriteWholeFile(dir_ / "temp0a0.exe", "copy");
  EXPECT_FALSE(RunHandoff(Env("book", "DELTEMP")));
  EXPECT_TRUE(fs::exists(dir_ / "temp0a0.exe"));
  EXPECT_EQ(fs::current_path(), dir_);
  EXPECT_FALSE(RunHandoff(Env("book", "deltemp")));
  EXPECT_FALSE(fs::exists(dir_ / "temp0a0.exe"));
  EXPECT_FALSE(RunHandoff(Env("book", "deltemp"))) << "nothing to delete";
  WriteWholeFile(dir_ / "TEMP0A0.EXE", "copy");
  EXPECT_FALSE(RunHandoff(Env("book", "deltemp")));
  EXPECT_FALSE(fs::exists(dir_ / "TEMP0A0.EXE")) << "any letter case";
}

TEST_F(HandoffTest, CopyReplacesAndRestartsTheTarget) {
  WriteWholeFile(dir_ / "TEMP0A0.exe", "new viewer bytes");
  WriteWholeFile(dir_ / "book", "old viewer");
  fs::permissions(dir_ / "book", fs::perms(0444));  // read-only
  EXPECT_TRUE(RunHandoff(Env("TEMP0A0.exe", Utf8Of(dir_ / "book"))));
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "new viewer bytes");
  EXPECT_TRUE(fs::status(dir_ / "book").permissions() != fs::perms::none);
  if (!test::kOnWindows) {  // Windows knows a program by its name, not by a permission
    EXPECT_TRUE((fs::status(dir_ / "book").permissions() & fs::perms::owner_exec) !=
                fs::perms::none);
  }
  EXPECT_EQ(launched_, Utf8Of(dir_ / "book") + " deltemp");
}

TEST_F(HandoffTest, CopyWithoutTargetAndEndlessRetriesEndWithAnError) {
  WriteWholeFile(dir_ / "temp0a0.exe", "x");
  EXPECT_THROW(RunHandoff(Env("temp0a0.exe", "")), HandoffError);
  // A file that can never be deleted: its folder is not writable. Root ignores
  // permissions, so use a path whose removal always fails: a non-empty folder.
  fs::create_directories(dir_ / "stuck" / "child");
  EXPECT_THROW(DeleteWithRetry(dir_ / "stuck", Env("book", "")), HandoffError);
  EXPECT_GT(waits_, 0);

  // The system's request to end stops the retries long before the limit.
  HandoffEnvironment ending = Env("book", "");
  ending.retryLimit = std::chrono::hours(1);
  ending.endRequested = [this] { return waits_ >= 100; };
  waits_ = 0;
  EXPECT_THROW(DeleteWithRetry(dir_ / "stuck", ending), HandoffError);
  EXPECT_EQ(waits_, 100);
}

// The copy replaces a book only after it has ended: a running book holds the
// lock on its executable, and the copy waits for it within the same bound.
TEST_F(HandoffTest, CopyWaitsForTheRunningBookToEnd_OnPosix) {
  SKIP_UNLESS_POSIX("the running lock is a file lock; Windows itself keeps a running book");
  WriteWholeFile(dir_ / "temp0a0.exe", "new viewer bytes");
  WriteWholeFile(dir_ / "book", "old viewer");
  std::optional<RunningLock> running(std::in_place, dir_ / "book");
  ASSERT_TRUE(running->held());
  RunningLock twice(dir_ / "book");  // another reader of the same book
  EXPECT_TRUE(twice.held());

  // Never ends: the bound's message, and the book is left alone.
  HandoffEnvironment env = Env("temp0a0.exe", Utf8Of(dir_ / "book"));
  try {
    RunHandoff(env);
    ADD_FAILURE() << "no error";
  } catch (const HandoffError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot delete \"" + Utf8Of(dir_ / "book") + "\": ", 0),
              0u)
        << e.what();
  }
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "old viewer");
  EXPECT_TRUE(launched_.empty());

  // Ends while the copy waits: then the copy goes on.
  waits_ = 0;
  std::optional<RunningLock> other(std::in_place, dir_ / "book");
  env.waitProcessingMessages = [&](int) {
    if (++waits_ == 3) {
      running.reset();
      other.reset();
    }
  };
  // `twice` still holds it: only when every reader has ended.
  EXPECT_THROW(RunHandoff(env), HandoffError);
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "old viewer");
}

TEST_F(HandoffTest, CopyGoesOnOnceEveryReaderHasEnded_OnPosix) {
  SKIP_UNLESS_POSIX("the running lock is a file lock; Windows itself keeps a running book");
  WriteWholeFile(dir_ / "temp0a0.exe", "new viewer bytes");
  WriteWholeFile(dir_ / "book", "old viewer");
  std::optional<RunningLock> running(std::in_place, dir_ / "book");
  HandoffEnvironment env = Env("temp0a0.exe", Utf8Of(dir_ / "book"));
  env.waitProcessingMessages = [&](int) {
    if (++waits_ == 3) running.reset();
  };
  EXPECT_TRUE(RunHandoff(env));
  EXPECT_GE(waits_, 3);
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "new viewer bytes");
  EXPECT_EQ(launched_, Utf8Of(dir_ / "book") + " deltemp");
}

// Windows refuses to delete a running program's file; an open handle that
// does not share deletion stands in for the running book. The copy retries
// until it is gone, and gives up with the system's reason at the bound.
TEST_F(HandoffTest, CopyRetriesWhileTheRunningBookCannotBeDeleted_OnWindows) {
  SKIP_UNLESS_WINDOWS("a file that is open cannot be deleted");
#ifdef _WIN32
  WriteWholeFile(dir_ / "temp0a0.exe", "new viewer bytes");
  WriteWholeFile(dir_ / "book", "old viewer");
  const auto holdBook = [&] {
    return ::CreateFileW((dir_ / "book").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE running = holdBook();
  ASSERT_NE(running, INVALID_HANDLE_VALUE);
  HandoffEnvironment env = Env("temp0a0.exe", Utf8Of(dir_ / "book"));
  EXPECT_THROW(RunHandoff(env), HandoffError);
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "old viewer");
  EXPECT_TRUE(launched_.empty());

  waits_ = 0;
  env.waitProcessingMessages = [&](int) {
    if (++waits_ == 3) ::CloseHandle(running);
  };
  EXPECT_TRUE(RunHandoff(env));
  EXPECT_GE(waits_, 3);
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "new viewer bytes");
  EXPECT_EQ(launched_, Utf8Of(dir_ / "book") + " deltemp");
#endif
}

// A leftover copy that cannot be deleted is reported; the book still opens.
TEST_F(HandoffTest, UndeletableLeftoverCopyIsReported) {
  fs::create_directories(dir_ / "temp0a0.exe" / "child");  // removal always fails
  std::vector<std::string> reported;
  HandoffEnvironment env = Env("book", "deltemp");
  env.reportProblem = [&](const std::string& message) { reported.push_back(message); };
  EXPECT_FALSE(RunHandoff(env));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("temp0a0.exe"), std::string::npos);
  env.reportProblem = nullptr;
  EXPECT_THROW(RunHandoff(env), HandoffError);
}

}  // namespace
}  // namespace ebook
