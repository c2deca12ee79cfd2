/*
 * Unpacks small book images into folders under a scratch directory and checks what lands on disk,
 * then tries the name, splitting and folder helpers on their own. ExtractPages fills two
 * out-parameters, the page folder's path and an InUseMark that shows the folder is in use, and
 * reports the pages it could not write, which ExtractionSummary turns into display text.
 * RemoveAbandonedPageFolders uses the same marks to tell an ended run's folder from a live one, so
 * the tests hold or release a mark to play either part.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "TestBook.h"
#include "TestPlatform.h"
#include "common/DisplayText.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/Inflate.h"
#include "delivery/PageFolder.h"
#include "platform/Folders.h"
#include "platform/Locks.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

// Members are built in the order they are declared and destroyed in reverse: root_ needs scratch_
// to exist, and the override needs root_. Moving temporary_ up would hand it a path not yet built.
class PageFolderTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch_{"ebook-pf"};
  const fs::path root_ = scratch_.path();
  test::TemporaryFolderOverride temporary_{root_};
};

TEST_F(PageFolderTest, ExtractsPagesIntoAPrivateFolder) {
  // The image mixes ordinary pages with entries that must leave no file: an internal one, a
  // lower-case name, an empty one, and two whose paths lead out of the page folder.
  const BookImage image(test::MakeImage({{"INDEX.HTM", "home"},
                                         {"IMAGES/PIC.GIF", "gif"},
                                         {"XSE1.ORVC", "settings"},
                                         {"LOWER.orvc", "not internal"},
                                         {"DEEP/EMPTY.TXT", ""},
                                         {"../ESCAPE.HTM", "outside"},
                                         {"/ABS.HTM", "absolute"}}));
  std::string folder;
  std::unique_ptr<InUseMark> inUse;
  ExtractPages(image, folder, inUse);
  ASSERT_EQ(folder.back(), test::kOnWindows ? '\\' : '/') << "the temporary folder's separator";
  if (!test::kOnWindows) {
    EXPECT_EQ(folder.find('\\'), std::string::npos);
  }
  EXPECT_EQ(folder.rfind(Utf8Of(root_ / "TMP"), 0), 0u) << folder;
  const fs::path dir = PathFromUtf8(folder);
  ASSERT_TRUE(fs::is_directory(dir));
  if (!test::kOnWindows) {  // Windows folders inherit the user's own access list
    // Masking with perms::all leaves the permission bits, which must be exactly the owner's read,
    // write and search. Group and others get nothing, since the temporary folder may be shared.
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  }

  EXPECT_EQ(ReadWholeFile(dir / "INDEX.HTM"), "home");
  EXPECT_EQ(ReadWholeFile(dir / "IMAGES/PIC.GIF"), "gif");
  EXPECT_FALSE(fs::exists(dir / "XSE1.ORVC"));
  // Not internal by its extension, but a lower-case name can never be read.
  EXPECT_FALSE(fs::exists(dir / "LOWER.orvc"));
  // An empty entry still gets its parent folder, but no file of its own.
  EXPECT_TRUE(fs::is_directory(dir / "DEEP"));
  EXPECT_FALSE(fs::exists(dir / "DEEP/EMPTY.TXT"));
  // The page folder sits directly under root_, so "../ESCAPE.HTM", taken literally, would land
  // exactly here.
  EXPECT_FALSE(fs::exists(root_ / "ESCAPE.HTM"));
  EXPECT_FALSE(fs::exists("/ABS.HTM"));

  // The mark is held as long as inUse owns it. It is released before the folder is deleted, so
  // that the deletion does not meet a mark still in use.
  EXPECT_EQ(InUseMark::Probe(dir / kPageFolderMark), InUseMark::State::kHeld);
  inUse.reset();
  EXPECT_TRUE(DeleteFolder(dir));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_FALSE(DeleteFolder(dir)) << "a folder that does not exist";
}

// A damaged entry is left out and named, like a page the disk refuses; the
// pages after it are still written.
TEST_F(PageFolderTest, DamagedEntryIsLeftOutAndTheRestWritten) {
  // The damaged entry stands between two sound ones, so finding C.HTM shows that the extraction
  // went on past it.
  const BookImage image(test::ProgramBytes() + test::Entry("A.HTM", "a") +
                        test::RawEntry("B.HTM", "garbage!") + test::Entry("C.HTM", "c"));
  std::string folder;
  std::unique_ptr<InUseMark> inUse;
  const ExtractionReport report = ExtractPages(image, folder, inUse);
  inUse.reset();
  // The deletion at the end works on a path derived from this string, so an empty one must stop
  // the test here.
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(PathFromUtf8(folder) / "A.HTM"));
  EXPECT_FALSE(fs::exists(PathFromUtf8(folder) / "B.HTM"));
  EXPECT_TRUE(fs::exists(PathFromUtf8(folder) / "C.HTM"));
  ASSERT_EQ(report.unwritable.size(), 1u);
  EXPECT_EQ(report.unwritable[0].rfind("B.HTM: ", 0), 0u) << report.unwritable[0];
  EXPECT_NE(ExtractionSummary(report).find("B.HTM"), std::string::npos);
  // The folder's path ends in a separator, and parent_path() drops just that: "/t/TMP1-2/" becomes
  // "/t/TMP1-2". What is deleted is therefore the page folder, not the temporary folder above it.
  EXPECT_TRUE(DeleteFolder(PathFromUtf8(folder).parent_path()));
}

// A page the file system refuses is left out and named; the book still opens
// with every other page.
TEST_F(PageFolderTest, UnwritablePagesAreReportedAndTheRestWritten) {
  // Common file systems limit one name to 255 bytes or characters, so 300 is refused on its own as
  // well as inside SUB.
  const std::string tooLong(300, 'L');
  const BookImage image(test::MakeImage({{"A.HTM", "a"},
                                         {tooLong + ".HTM", "long"},
                                         {"SUB/" + tooLong + ".HTM", "x"},
                                         {"Z.HTM", "z"}}));
  std::string folder;
  std::unique_ptr<InUseMark> inUse;
  const ExtractionReport report = ExtractPages(image, folder, inUse);
  EXPECT_EQ(ReadWholeFile(PathFromUtf8(folder) / "A.HTM"), "a");
  EXPECT_EQ(ReadWholeFile(PathFromUtf8(folder) / "Z.HTM"), "z");
  ASSERT_EQ(report.unwritable.size(), 2u);
  EXPECT_EQ(report.unwritable[0].rfind(tooLong + ".HTM: ", 0), 0u) << report.unwritable[0];
  // The box names each page on one line of its own: a long name loses its
  // middle, the other pages stay as they are.
  const std::string summary = ExtractionSummary(report);
  // The shortened name keeps 28 characters at each end around the dots: 28 L's in front, then 24
  // L's and ".HTM" behind. For the page in SUB, the front 28 are "SUB/" and 24 L's.
  const std::string shortened = std::string(28, 'L') + "..." + std::string(24, 'L') + ".HTM: ";
  EXPECT_NE(summary.find("\n" + shortened), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nSUB/" + std::string(24, 'L') + "..."), std::string::npos) << summary;
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(line.size(), kDisplayTextMaxLineChars) << line;
  // The summary already keeps within the display limits, so bounding it once more must not cut
  // anything.
  EXPECT_EQ(BoundForDisplay(summary), summary);
  EXPECT_EQ(ExtractionSummary({}), "");
  // Under the book's heading, the same lines.
  const std::string french = ExtractionSummary(report,
                                               "Pages laiss\xC3\xA9"
                                               "es de c\xC3\xB4t\xC3\xA9 :");
  // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
  // and the "e" of "es" would become part of it.
  EXPECT_EQ(french.rfind("Pages laiss\xC3\xA9"
                         "es de c\xC3\xB4t\xC3\xA9 :\n",
                         0),
            0u)
      << french;
  // From the first line break on, both texts must be equal: the heading replaces the first line
  // and nothing else.
  EXPECT_EQ(french.substr(french.find('\n')), summary.substr(summary.find('\n')));
  // With nothing left out, even a given heading yields an empty text, so a caller can test for
  // empty to know there is nothing to show.
  EXPECT_EQ(ExtractionSummary({}, "Pages :"), "");
}

// Folders whose runs ended without removing them (a crash, SIGKILL) are
// removed by the next run; nothing else under the temporary folder is.
TEST_F(PageFolderTest, FoldersOfEndedRunsAreRemovedByTheNextRun) {
  // Makes a folder as a run would leave it. With keepHeld the returned mark plays a run still
  // going; without it the mark is released at once and the caller gets a null pointer.
  auto folderWithMark = [&](const std::string& name, bool keepHeld) {
    fs::create_directory(root_ / name);
    WriteWholeFile(root_ / name / "PAGE.HTM", "page");
    auto mark = std::make_unique<InUseMark>(root_ / name / kPageFolderMark);
    EXPECT_TRUE(mark->held());
    if (!keepHeld) mark.reset();
    return mark;
  };
  const auto ended = folderWithMark("TMP12-34", false);
  // This pointer has to outlive the clean-up below, since dropping it would turn the folder into
  // an abandoned one.
  const auto live = folderWithMark("TMP56-78", true);
  // The mark is released here too, but the name has a letter where the others have digits, so the
  // name alone must keep this folder.
  const auto otherName = folderWithMark("TMPX-1", false);
  fs::create_directory(root_ / "TMP90-12");  // no mark: not ours to judge
  // The link's name fits the pattern and its target holds a released mark. Following it would make
  // TMPX-1 look abandoned under a fitting name.
  if (!test::kOnWindows) fs::create_directory_symlink(root_ / "TMPX-1", root_ / "TMP1-1");

  RemoveAbandonedPageFolders(root_);
  std::string folder;
  std::unique_ptr<InUseMark> inUse;
  ExtractPages(BookImage(test::MakeImage({{"A.HTM", "a"}})), folder, inUse);

  EXPECT_FALSE(fs::exists(root_ / "TMP12-34"));
  EXPECT_TRUE(fs::exists(root_ / "TMP56-78/PAGE.HTM"));
  EXPECT_TRUE(fs::exists(root_ / "TMPX-1/PAGE.HTM"));
  EXPECT_TRUE(fs::exists(root_ / "TMP90-12"));
  if (!test::kOnWindows) {
    EXPECT_TRUE(fs::is_symlink(root_ / "TMP1-1"));
  }
  EXPECT_TRUE(fs::exists(PathFromUtf8(folder) / "A.HTM"));
}

// The temporary folder may be shared with other users: a FIFO planted under
// the mark's name must not hold the next run up (the run ends the wait below
// itself if it does), and another user's folder with an abandoned mark stays.
TEST_F(PageFolderTest, PlantedMarksAreNoRunsMarks_OnPosix) {
  SKIP_UNLESS_POSIX("FIFOs and folder owners");
#ifndef _WIN32
  fs::create_directory(root_ / "TMP34-56");
  const fs::path fifo = root_ / "TMP34-56" / kPageFolderMark;
  // Opening a FIFO to read normally blocks until someone opens it to write, so a careless probe of
  // this mark would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::mutex lock;
  std::condition_variable ended;
  bool done = false, held = false;
  // The watcher waits up to ten seconds for done. If that time passes it records the hang and
  // opens the writing end, which frees the blocked reader so the test can fail instead of hanging.
  // O_NONBLOCK keeps the watcher itself from blocking when there is no reader.
  std::thread watch([&] {
    std::unique_lock<std::mutex> guard(lock);
    if (ended.wait_for(guard, std::chrono::seconds(10), [&] { return done; })) return;
    held = true;  // a writer lets the waiting open go on
    ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  });
  // Giving a folder to another user takes root's rights. Without them TMP78-90 stays the tester's
  // own, and what becomes of it is not checked.
  const bool root = ::geteuid() == 0;
  fs::create_directory(root_ / "TMP78-90");
  { InUseMark abandoned(root_ / "TMP78-90" / kPageFolderMark); }
  if (root) {
    ASSERT_EQ(::chown((root_ / "TMP78-90").c_str(), 65534, 65534), 0);
  }

  RemoveAbandonedPageFolders(root_);
  std::string folder;
  std::unique_ptr<InUseMark> inUse;
  ExtractPages(BookImage(test::MakeImage({{"A.HTM", "a"}})), folder, inUse);
  {
    // Setting done under the lock means the change cannot fall between the watcher's test of it
    // and its going to sleep, where the notification would be lost.
    std::lock_guard<std::mutex> guard(lock);
    done = true;
  }
  ended.notify_one();
  // The watcher writes held, so it may be read only after the join.
  watch.join();
  EXPECT_FALSE(held) << "the run waited on a FIFO";
  EXPECT_TRUE(fs::is_fifo(fifo));
  if (root) {
    EXPECT_TRUE(fs::exists(root_ / "TMP78-90" / kPageFolderMark)) << "another user's folder";
  }
#endif
}

// IsInternalEntry wants the upper-case extension at the very end of the name: "B1.orvc" and
// "DIR.ORVC/PAGE.HTM" both fail. IsSafeEntryPath looks at whole path parts, so "A..B" passes while
// a ".." that climbs out does not.
TEST(PageFolder, InternalAndSafeNames) {
  const struct {
    const char* name;
    bool internal;
    bool safeOnPosix;
    bool safeOnWindows;  // where "\\", ":" and device names lead elsewhere
  } cases[] = {
      {"XSE1.ORVC", true, true, true},
      {"B1.orvc", false, true, true},
      {"A.ORVC\\X", false, true, false},
      {"DIR.ORVC/PAGE.HTM", false, true, true},
      {"NOEXT", false, true, true},
      {"../X.HTM", false, false, false},
      {"A/../../X.HTM", false, false, false},
      {"/ETC/X", false, false, false},
      {"", false, false, false},
      {"A..B/C.HTM", false, true, true},
      {"ok.htm", false, true, true},
      {"SUB/./ok.htm", false, true, true},
      {"a\\..\\..\\x", false, true, false},
      {"C:evil", false, true, false},
      {"SUB/C:\\evil.htm", false, true, false},
      {"CON", false, true, false},
      {"con.htm", false, true, false},
      {"lpt1.txt", false, true, false},
      {"SUB/AUX/x.htm", false, true, false},
      {"COM9", false, true, false},
      {"COM10", false, true, true},
      {"CONSOLE.HTM", false, true, true},
      {"name.", false, true, false},
      {"name /x.htm", false, true, false},
      {"a*b?.htm", false, true, false},
      {"caf\xC3\xA9.htm", false, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsInternalEntry(c.name), c.internal) << c.name;
    // Each run checks the safety column of its own platform only, so a changed row needs a run on
    // both. The internal column holds everywhere.
    EXPECT_EQ(IsSafeEntryPath(c.name), test::kOnWindows ? c.safeOnWindows : c.safeOnPosix)
        << c.name;
  }
}

// A plain name is a single path part, so either slash rules it out. Device names count in any
// letter case and with an extension, even after a space as in "CON .txt", but "lpt" without its
// digit is free. Dots matter at the end of a name, not at its start: "...x" passes.
TEST(PageFolder, PlainFileNamesOnWindows_OnWindows) {
  SKIP_UNLESS_WINDOWS("Windows file name rules");
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"ok.htm", true},
      {"CON", false},
      {"con", false},
      {"Con.txt", false},
      {"CON .txt", false},
      {"lpt1.txt", false},
      {"lpt", true},
      {"CONIN$", false},
      {"name.", false},
      {"name ", false},
      {"C:evil", false},
      {"a\\b", false},
      {"a/b", false},
      {"a|b", false},
      {"tab\tname", false},
      {".", false},
      {"..", false},
      {"...x", true},
      {"\xC3\xA9t\xC3\xA9", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

// The list is emptied first, so "stale" never survives. The last argument decides whether an empty
// piece is kept: "\A" gives "" and "A" with true, only "A" with false. A separator at the end adds
// no empty piece even with true.
TEST(PageFolder, SplitText) {
  std::vector<std::string> list = {"stale"};
  SplitText("A\\B\\", "\\", list, true);
  EXPECT_EQ(list, (std::vector<std::string>{"A", "B"}));
  SplitText("\\A", "\\", list, true);
  EXPECT_EQ(list, (std::vector<std::string>{"", "A"}));
  SplitText("\\A", "\\", list, false);
  EXPECT_EQ(list, (std::vector<std::string>{"A"}));
  SplitText("", "\\", list, true);
  EXPECT_TRUE(list.empty());
}

// The operation's name is taken in either letter case, and a refusal returns false and leaves the
// source in place. The empty path stands for no destination, which a delete does not need but a
// copy does.
TEST_F(PageFolderTest, FileOperationRules) {
  const fs::path dir = root_ / "src";
  fs::create_directories(dir / "sub");
  WriteWholeFile(dir / "sub" / "file.txt", "x");

  EXPECT_FALSE(FileOperation("DELETE", dir / "sub" / "file.txt", {})) << "a file is not a folder";
  EXPECT_TRUE(fs::exists(dir / "sub" / "file.txt"));
  EXPECT_FALSE(FileOperation("SHRED", dir, {}));
  EXPECT_FALSE(FileOperation("copy", dir, {})) << "nowhere to copy to";
  EXPECT_TRUE(FileOperation("copy", dir, root_ / "copy"));
  // The destination becomes the copy itself: the file is at copy/sub/file.txt, with no "src" level
  // between.
  EXPECT_TRUE(fs::exists(root_ / "copy" / "sub" / "file.txt"));
  EXPECT_TRUE(FileOperation("delete", dir, {}));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_FALSE(FileOperation("delete", dir, {})) << "gone already";
}

TEST_F(PageFolderTest, FileOperationNeverFollowsALink_OnPosix) {
  SKIP_UNLESS_POSIX("symbolic links to folders anyone may make");
  const fs::path dir = root_ / "src";
  fs::create_directories(dir);
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  WriteWholeFile(outside / "keep.txt", "keep");
  // The link lies inside the folder to be deleted and points at a sibling outside it, so a
  // deletion that walked through it would take keep.txt along.
  fs::create_directory_symlink(outside, dir / "link");

  // A trailing separator must not turn the link into its target.
  EXPECT_FALSE(FileOperation("DELETE", Utf8Of(dir) + "/link/", {}));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  // Deleting the folder that contains the link is allowed: the link goes with it, its target
  // stays.
  EXPECT_TRUE(FileOperation("delete", dir, {}));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "deletion followed a link out of the folder";
}

}  // namespace
}  // namespace ebook
