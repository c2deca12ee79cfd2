/*
 * Exercises whole-file reads and writes, replacement through a temporary file, size-capped reads
 * and writes confined below a root folder, using real files in a scratch folder. Each test sets up
 * its own files, makes the call, then reads the disk back, because a failed write has to leave the
 * old target intact and no partial file behind. Most failures are expected as std::system_error,
 * often with a fragment of the message. Tests that need POSIX features skip themselves elsewhere,
 * and those that call POSIX functions also compile that code out on Windows.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif
#include <filesystem>
#include <functional>
#include <system_error>

#include "TestPlatform.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/ProcessBook.h"
#include "platform/RunningProgram.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a fresh fixture for each test, so files made by one test are not seen by the
// next.
class FileIoTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch_{"ebook-fileio"};
  // Initialised from scratch_, so it must stay declared after it: members are constructed in
  // declaration order.
  const fs::path dir_ = scratch_.path();
};

TEST_F(FileIoTest, WholeFilesRoundTripAndFailuresNameTheFile) {
  // The explicit length keeps all four bytes; without it the string would end at the NUL and hold
  // only "a".
  const std::string bytes("a\0b\xff", 4);
  WriteWholeFile(dir_ / "f", bytes);
  EXPECT_EQ(ReadWholeFile(dir_ / "f"), bytes);
  WriteWholeFile(dir_ / "f", "");
  EXPECT_EQ(ReadWholeFile(dir_ / "f"), "") << "a rewrite truncates";

  // The lambdas capture the fixture and run only inside the try block below, so building the table
  // cannot throw their errors.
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
      // Records a failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << f.what << ": no error";
    } catch (const std::system_error& e) {
      EXPECT_NE(std::string(e.what()).find(f.text), std::string::npos)
          << f.what << ": " << e.what();
      // All three paths lie under dir_, so its text must appear in each message.
      EXPECT_NE(std::string(e.what()).find(Utf8Of(dir_)), std::string::npos) << f.what;
    }
  }
}

TEST_F(FileIoTest, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  const fs::path target = dir_ / "book";
  WriteWholeFile(target, "old");
  WriteFileAtomically(target, "new bytes", fs::perms(0755));
  EXPECT_EQ(ReadWholeFile(target), "new bytes");
  if (!test::kOnWindows) {  // Windows files have access lists, not mode bits
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0755));
  }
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
  // The image is shared by the whole process; clearing it keeps these bytes from reaching later
  // tests.
  TheBookImage().Clear();
  EXPECT_FALSE(RunningProgramPath().empty());
}

TEST_F(FileIoTest, ReadRegularFileRefusesWhatIsNotOneAndCapsTheSize) {
  WriteWholeFile(dir_ / "ten", "0123456789");
  // The cap is inclusive: ten bytes pass with a cap of 10 and are refused with 9.
  EXPECT_EQ(ReadRegularFile(dir_ / "ten", 10), "0123456789");
  // A device that would never end (or never begin) a plain read.
  const fs::path device = test::kOnWindows ? "NUL" : "/dev/zero";
  // The last three rows have a cap of 100 so that the refusal must come from what the path is, not
  // from its size.
  const struct {
    fs::path path;
    std::uint64_t cap;
    const char* text;
  } refused[] = {
      {dir_ / "ten", 9, "too large"},
      {device, 100, "not a regular file"},
      {dir_, 100, "not a regular file"},
      {dir_ / "none", 100, "Cannot open file"},
  };
  for (const auto& r : refused) {
    try {
      ReadRegularFile(r.path, r.cap);
      ADD_FAILURE() << r.path << ": read";
    } catch (const std::system_error& e) {
      EXPECT_NE(std::string(e.what()).find(r.text), std::string::npos) << e.what();
    }
  }
}

TEST_F(FileIoTest, ReadRegularFileRefusesAFifoWithoutBlocking_OnPosix) {
  SKIP_UNLESS_POSIX("FIFOs in the file system");
#ifndef _WIN32
  // Fatal on failure, since without the FIFO the read below would only test a missing file.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  try {
    ReadRegularFile(dir_ / "fifo", 100);  // a plain read would wait for a writer
    ADD_FAILURE() << "read a FIFO";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
#endif
}

TEST_F(FileIoTest, AtomicWriterNeverWritesThroughWhatStandsAtItsPlace_OnPosix) {
  SKIP_UNLESS_POSIX("symbolic links, FIFOs and mode bits");
#ifndef _WIN32
  // A link at the target is replaced by the file; its target keeps its bytes.
  WriteWholeFile(dir_ / "victim", "keep");
  fs::create_symlink(dir_ / "victim", dir_ / "book");
  WriteFileAtomically(dir_ / "book", "new", fs::perms(0755));
  EXPECT_EQ(ReadWholeFile(dir_ / "victim"), "keep");
  // is_symlink looks at the name itself, while the read below would follow a link and could not
  // tell the two apart.
  EXPECT_FALSE(fs::is_symlink(dir_ / "book"));
  EXPECT_EQ(ReadWholeFile(dir_ / "book"), "new");

  // A FIFO or a device is not turned into a file.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  EXPECT_THROW(WriteFileAtomically(dir_ / "fifo", "x"), std::system_error);
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));

  // A private file stays private; an open one takes the mode asked for.
  WriteWholeFile(dir_ / "private", "old");
  fs::permissions(dir_ / "private", fs::perms(0600));
  WriteFileAtomically(dir_ / "private", "new", fs::perms(0755));
  // The old mode 0600 gives group and others nothing, so of the requested 0755 only the owner's
  // part, 0700, is applied.
  EXPECT_EQ(fs::status(dir_ / "private").permissions() & fs::perms::all, fs::perms(0700));
#endif
}

TEST_F(FileIoTest, AtomicWritersNeverShareATemporaryFileNorLeaveOne) {
  // Two writers to one target never share a temporary file; the last commit wins.
  AtomicFileWriter first(dir_ / "shared", fs::perms(0644));
  // Opened while the first writer is still uncommitted, which is when a shared temporary name
  // would mix their bytes.
  AtomicFileWriter second(dir_ / "shared", fs::perms(0644));
  EXPECT_NE(first.temporaryPath(), second.temporaryPath());
  first.Write("first");
  second.Write("second");
  first.Commit();
  second.Commit();
  EXPECT_EQ(ReadWholeFile(dir_ / "shared"), "second");

  {
    // Leaves its scope without Commit, so its destructor must drop the written bytes and never
    // create the target.
    AtomicFileWriter abandoned(dir_ / "abandoned", fs::perms(0644));
    abandoned.Write("part");
  }
  EXPECT_FALSE(fs::exists(dir_ / "abandoned"));
  std::size_t files = 0;
  // Each comparison adds 0 or 1, so this counts the leftovers of all three writers.
  for (const auto& f : fs::directory_iterator(dir_)) files += f.path().extension() == ".part";
  EXPECT_EQ(files, 0u) << "no temporary file is left";
}

// A read-only target is replaced like any other (the folder decides who may
// replace files in it), and the new file can be replaced again.
TEST_F(FileIoTest, AtomicWriteReplacesAReadOnlyTarget) {
  const fs::path target = dir_ / "book";
  WriteWholeFile(target, "old");
  fs::permissions(target, fs::perms(0444));
  EXPECT_NO_THROW(WriteFileAtomically(target, "new"));
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_NO_THROW(WriteFileAtomically(target, "newer"));
  EXPECT_EQ(ReadWholeFile(target), "newer");
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename(), "book") << "no temporary file is left";
}

TEST_F(FileIoTest, AtomicWriterTakesABareFileName) {
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process. EXPECT_NO_THROW catches an exception from the
  // write, so the old folder is restored even if it fails.
  fs::current_path(dir_);
  // A bare name has an empty parent path, so the temporary file has to go to the current folder.
  EXPECT_NO_THROW(WriteFileAtomically("mybook", "bytes"));
  fs::current_path(before);
  EXPECT_EQ(ReadWholeFile(dir_ / "mybook"), "bytes");
}

TEST_F(FileIoTest, WriteBelowMakesFoldersAndStaysInside) {
  const fs::path root = dir_ / "root";
  fs::create_directories(root);
  WriteFileBelow(root, "A/B/C.HTM", "c");
  EXPECT_EQ(ReadWholeFile(root / "A" / "B" / "C.HTM"), "c");

  // An existing file is replaced by a new one: a hard link elsewhere keeps its bytes.
  fs::create_hard_link(root / "A" / "B" / "C.HTM", dir_ / "hard");
  // The "." and the empty component are dropped, so this names the same file as before.
  WriteFileBelow(root, "./A//B/C.HTM", "new");
  EXPECT_EQ(ReadWholeFile(root / "A" / "B" / "C.HTM"), "new");
  EXPECT_EQ(ReadWholeFile(dir_ / "hard"), "c");

  fs::create_directories(root / "FOLDER.HTM");
  // The first name climbs from A to the root and then to dir_, which is why ESCAPE.HTM is looked
  // for there. The others name the parent, an existing folder, or no file at all.
  for (const char* name : {"A/../../ESCAPE.HTM", "..", "FOLDER.HTM", "A/", ""})
    EXPECT_THROW(WriteFileBelow(root, name, "x"), std::system_error) << name;
  EXPECT_FALSE(fs::exists(dir_ / "ESCAPE.HTM"));
  EXPECT_TRUE(fs::is_empty(root / "FOLDER.HTM"));
}

TEST_F(FileIoTest, WriteBelowFollowsNoLink_OnPosix) {
  SKIP_UNLESS_POSIX("symbolic links anyone may make");
  const fs::path root = dir_ / "root";
  fs::create_directories(root);
  WriteWholeFile(dir_ / "victim", "keep");
  fs::create_directories(dir_ / "outside");
  fs::create_symlink(dir_ / "victim", root / "LINK.HTM");
  // LINK.HTM tests a link as the last component, LINKED a link as a folder on the way; both must
  // be refused.
  fs::create_symlink(dir_ / "outside", root / "LINKED");
  for (const char* name : {"LINK.HTM", "LINKED/X.HTM"})
    EXPECT_THROW(WriteFileBelow(root, name, "x"), std::system_error) << name;
  EXPECT_EQ(ReadWholeFile(dir_ / "victim"), "keep");
  EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
}

TEST_F(FileIoTest, FailedWritesRemoveTheirPartAndSayWhy_OnPosix) {
  SKIP_UNLESS_POSIX("a file size limit (setrlimit) stands in for a full disk");
#ifndef _WIN32
  // By default SIGXFSZ ends the process; when it is ignored, the write past the limit fails with
  // an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be restored without
  // privileges.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Five times the limit: the first 1000 bytes may reach the disk before the failure, leaving a
  // partial file to remove.
  const std::string big(5000, 'x');
  // The messages are kept and checked after the limit is lifted, since the limit would also apply
  // to test output sent to a file.
  std::string belowError, atomicError;
  try {
    WriteFileBelow(dir_, "BIG.HTM", big);
  } catch (const std::system_error& e) {
    belowError = e.what();
  }
  try {
    WriteFileAtomically(dir_ / "book", big);
  } catch (const std::system_error& e) {
    atomicError = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_NE(belowError.find("File too large"), std::string::npos) << belowError;
  EXPECT_NE(atomicError.find("File too large"), std::string::npos) << atomicError;
  // Both writes aimed directly at dir_, so one check covers the leftovers of each.
  EXPECT_TRUE(fs::is_empty(dir_)) << "no partial file is left";
#endif
}

}  // namespace
}  // namespace ebook
