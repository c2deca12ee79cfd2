#include "viewer/Handoff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "common/FileIo.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

class HandoffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ebook-handoff-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    saved_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  HandoffEnvironment Env(const std::string& exe, const std::string& arg) {
    HandoffEnvironment env;
    env.executable = dir_ / exe;
    env.argument1 = arg;
    env.waitProcessingMessages = [this](int) { ++waits_; };
    env.launch = [this](const fs::path& p, const std::vector<std::string>& a) {
      launched_ = p.string() + " " + a.at(0);
    };
    env.retryLimit = std::chrono::milliseconds(200);
    return env;
  }
  fs::path dir_, saved_;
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
  ::chmod((dir_ / "book").c_str(), 0444);
  EXPECT_TRUE(RunHandoff(Env("TEMP0A0.exe", (dir_ / "book").string())));
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "new viewer bytes");
  EXPECT_TRUE(fs::status(dir_ / "book").permissions() != fs::perms::none);
  EXPECT_TRUE((fs::status(dir_ / "book").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_EQ(launched_, (dir_ / "book").string() + " deltemp");
}

TEST_F(HandoffTest, CopyWithoutTargetAndEndlessRetriesEndWithAnError) {
  WriteWholeFile(dir_ / "temp0a0.exe", "x");
  EXPECT_THROW(RunHandoff(Env("temp0a0.exe", "")), HandoffError);
  // A file that can never be deleted: its folder is not writable. Root ignores
  // permissions, so use a path whose removal always fails: a non-empty folder.
  fs::create_directories(dir_ / "stuck" / "child");
  EXPECT_THROW(DeleteWithRetry(dir_ / "stuck", Env("book", "")), HandoffError);
  EXPECT_GT(waits_, 0);
}

// The copy replaces a book only after it has ended: a running book holds the
// lock on its executable, and the copy waits for it within the same bound.
TEST_F(HandoffTest, CopyWaitsForTheRunningBookToEnd) {
  WriteWholeFile(dir_ / "temp0a0.exe", "new viewer bytes");
  WriteWholeFile(dir_ / "book", "old viewer");
  std::optional<RunningLock> running(std::in_place, dir_ / "book");
  ASSERT_TRUE(running->held());
  RunningLock twice(dir_ / "book");  // another reader of the same book
  EXPECT_TRUE(twice.held());

  // Never ends: the bound's message, and the book is left alone.
  HandoffEnvironment env = Env("temp0a0.exe", (dir_ / "book").string());
  try {
    RunHandoff(env);
    ADD_FAILURE() << "no error";
  } catch (const HandoffError& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind("Cannot delete \"" + (dir_ / "book").string() + "\": ", 0), 0u)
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

TEST_F(HandoffTest, CopyGoesOnOnceEveryReaderHasEnded) {
  WriteWholeFile(dir_ / "temp0a0.exe", "new viewer bytes");
  WriteWholeFile(dir_ / "book", "old viewer");
  std::optional<RunningLock> running(std::in_place, dir_ / "book");
  HandoffEnvironment env = Env("temp0a0.exe", (dir_ / "book").string());
  env.waitProcessingMessages = [&](int) {
    if (++waits_ == 3) running.reset();
  };
  EXPECT_TRUE(RunHandoff(env));
  EXPECT_GE(waits_, 3);
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "new viewer bytes");
  EXPECT_EQ(launched_, (dir_ / "book").string() + " deltemp");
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
