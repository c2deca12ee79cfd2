#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <system_error>

#include "common/FileIo.h"
#include "container/ProcessBook.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ebook-fileio-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FileIoTest, WholeFilesRoundTripAndFailuresNameTheFile) {
  const std::string bytes("a\0b\xff", 4);
  WriteWholeFile(dir_ / "f", bytes);
  EXPECT_EQ(ReadWholeFile(dir_ / "f"), bytes);
  WriteWholeFile(dir_ / "f", "");
  EXPECT_EQ(ReadWholeFile(dir_ / "f"), "") << "a rewrite truncates";

  const struct {
    const char* what;
    std::function<void()> run;
    const char* text;
  } failures[] = {
      {"read a missing file", [&] { ReadWholeFile(dir_ / "none"); }, "Cannot open file"},
      {"read a folder", [&] { ReadWholeFile(dir_); }, "Cannot read file"},
      {"write into a missing folder", [&] { WriteWholeFile(dir_ / "no/f", "x"); },
       "Cannot create file"},
  };
  for (const auto& f : failures) {
    try {
      f.run();
      ADD_FAILURE() << f.what << ": no error";
    } catch (const std::system_error& e) {
      EXPECT_NE(std::string(e.what()).find(f.text), std::string::npos)
          << f.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(dir_.string()), std::string::npos) << f.what;
    }
  }
}

TEST_F(FileIoTest, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  const fs::path target = dir_ / "book";
  WriteWholeFile(target, "old");
  WriteFileAtomically(target, "new bytes", fs::perms(0755));
  EXPECT_EQ(ReadWholeFile(target), "new bytes");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0755));
  EXPECT_FALSE(fs::exists(dir_ / "book.part"));

  // A target that cannot be replaced (a non-empty folder) keeps it, and the
  // part file is cleaned up.
  fs::create_directories(dir_ / "folder/inside");
  EXPECT_ANY_THROW(WriteFileAtomically(dir_ / "folder", "x"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder/inside"));
  EXPECT_FALSE(fs::exists(dir_ / "folder.part"));
}

TEST_F(FileIoTest, ProcessBookLoadsTheGivenFile) {
  WriteWholeFile(dir_ / "book", "PROGRAM#1!#");
  LoadBookImageFrom(dir_ / "book");
  EXPECT_EQ(TheBookImage().AllBytes(), "PROGRAM#1!#");
  EXPECT_THROW(LoadBookImageFrom(dir_ / "none"), std::system_error);
  TheBookImage().Clear();
  EXPECT_FALSE(ExecutablePath().empty());
}

}  // namespace
}  // namespace ebook
