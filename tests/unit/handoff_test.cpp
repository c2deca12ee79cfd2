#include "viewer/Handoff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
}  // namespace ebook
