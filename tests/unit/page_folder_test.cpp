#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "TestBook.h"
#include "common/FileIo.h"
#include "container/Inflate.h"
#include "delivery/PageFolder.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

class PageFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ebook-pf-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    setenv("TMPDIR", root_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(PageFolderTest, ExtractsPagesIntoAPrivateFolder) {
  const BookImage image(test::MakeImage({{"INDEX.HTM", "home"},
                                         {"IMAGES/PIC.GIF", "gif"},
                                         {"XSE1.ORVC", "settings"},
                                         {"LOWER.orvc", "not internal"},
                                         {"DEEP/EMPTY.TXT", ""},
                                         {"../ESCAPE.HTM", "outside"},
                                         {"/ABS.HTM", "absolute"}}));
  std::string folder;
  ExtractPages(image, folder);
  ASSERT_EQ(folder.back(), '/');
  EXPECT_EQ(folder.find('\\'), std::string::npos);
  EXPECT_EQ(folder.rfind(root_.string() + "/TMP", 0), 0u);
  const fs::path dir = folder;
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  EXPECT_EQ(ReadWholeFile(dir / "INDEX.HTM"), "home");
  EXPECT_EQ(ReadWholeFile(dir / "IMAGES/PIC.GIF"), "gif");
  EXPECT_FALSE(fs::exists(dir / "XSE1.ORVC"));
  // Not internal by its extension, but a lower-case name can never be read.
  EXPECT_FALSE(fs::exists(dir / "LOWER.orvc"));
  EXPECT_TRUE(fs::is_directory(dir / "DEEP"));
  EXPECT_FALSE(fs::exists(dir / "DEEP/EMPTY.TXT"));
  EXPECT_FALSE(fs::exists(root_ / "ESCAPE.HTM"));
  EXPECT_FALSE(fs::exists("/ABS.HTM"));

  EXPECT_TRUE(DeleteFolder(dir));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_FALSE(DeleteFolder(dir)) << "a folder that does not exist";
}

TEST_F(PageFolderTest, FailedExtractionStillNamesTheFolder) {
  const BookImage image(test::ProgramBytes() + test::Entry("A.HTM", "a") +
                        test::RawEntry("B.HTM", "garbage!") + test::Entry("C.HTM", "c"));
  std::string folder;
  EXPECT_THROW(ExtractPages(image, folder), InflateError);
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(fs::path(folder) / "A.HTM"));
  EXPECT_FALSE(fs::exists(fs::path(folder) / "C.HTM"));
  EXPECT_TRUE(DeleteFolder(fs::path(folder).parent_path()));
}

TEST(PageFolder, InternalAndSafeNames) {
  const struct {
    const char* name;
    bool internal;
    bool safe;
  } cases[] = {
      {"XSE1.ORVC", true, true},          {"B1.orvc", false, true}, {"A.ORVC\\X", false, true},
      {"DIR.ORVC/PAGE.HTM", false, true}, {"NOEXT", false, true},   {"../X.HTM", false, false},
      {"A/../../X.HTM", false, false},    {"/ETC/X", false, false}, {"", false, false},
      {"A..B/C.HTM", false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsInternalEntry(c.name), c.internal) << c.name;
    EXPECT_EQ(IsSafeEntryPath(c.name), c.safe) << c.name;
  }
}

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

TEST_F(PageFolderTest, FileOperationRules) {
  const fs::path dir = root_ / "src";
  fs::create_directories(dir / "sub");
  WriteWholeFile(dir / "sub/file.txt", "x");
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  WriteWholeFile(outside / "keep.txt", "keep");
  fs::create_directory_symlink(outside, dir / "link");

  EXPECT_FALSE(FileOperation("DELETE", dir / "sub/file.txt", {})) << "a file is not a folder";
  EXPECT_TRUE(fs::exists(dir / "sub/file.txt"));
  EXPECT_FALSE(FileOperation("SHRED", dir, {}));
  // A trailing separator must not turn the link into its target.
  EXPECT_FALSE(FileOperation("DELETE", dir.string() + "/link/", {}));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(FileOperation("copy", dir, root_ / "copy"));
  EXPECT_TRUE(fs::exists(root_ / "copy/sub/file.txt"));
  EXPECT_TRUE(FileOperation("delete", dir, {}));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "deletion followed a link out of the folder";
}

}  // namespace
}  // namespace ebook
