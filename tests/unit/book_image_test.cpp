#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <system_error>

#include "TestBook.h"
#include "TestPlatform.h"
#include "common/Utf8Path.h"
#include "container/BookImage.h"
#include "container/EntryReader.h"
#include "container/Inflate.h"

namespace ebook {
namespace {

using test::Entry;
using test::MakeImage;
using test::RawEntry;

std::string Read(const BookImage& image, std::string_view name, std::string init = "") {
  image.GetEntry(name, init);
  return init;
}

std::string ErrorOf(const BookImage& image, std::string_view name) {
  std::string text;
  try {
    image.GetEntry(name, text);
  } catch (const InflateError& e) {
    return e.what();
  }
  return "no error";
}

TEST(BookImage, LookupFollowsTheNameRules) {
  const BookImage image(MakeImage({{"XSE1.ORVC", "settings"},
                                   {"lower.htm", "never found"},
                                   {"CAF\xC9.HTM", "accent"},
                                   {"DIR/PAGE.HTM", "page"}}));
  EXPECT_EQ(Read(image, "xse1.orvc"), "settings");
  EXPECT_EQ(Read(image, "XSE1.ORVC"), "settings");
  EXPECT_EQ(Read(image, "dir/page.htm"), "page");
  EXPECT_EQ(Read(image, "CAF\xC9.HTM"), "accent");
  // Only A-Z fold: 0xE9 is not the lower case of 0xC9 here.
  EXPECT_EQ(Read(image, "caf\xE9.htm", "kept"), "kept");
  // A stored lower-case name is never found, whatever the request's case.
  EXPECT_EQ(Read(image, "lower.htm", "kept"), "kept");
  EXPECT_EQ(Read(image, "LOWER.HTM", "kept"), "kept");
  // A missing entry leaves the caller's text as it was and raises nothing.
  std::string text = "untouched";
  EXPECT_FALSE(image.GetEntry("MISSING.HTM", text));
  EXPECT_EQ(text, "untouched");
}

TEST(BookImage, EmptyEntryYieldsEmptyText) {
  const BookImage image(MakeImage({{"EMPTY.HTM", ""}}));
  std::string text = "old";
  EXPECT_TRUE(image.GetEntry("EMPTY.HTM", text));
  EXPECT_EQ(text, "");
}

TEST(BookImage, FirstOccurrenceRules) {
  // A shorter name after a longer name that begins with it: its end key is
  // found inside the longer entry, before its own data.
  const BookImage shadowed(MakeImage({{"INDEX.HTML", "long"}, {"INDEX.HTM", "short"}}));
  EXPECT_EQ(Read(shadowed, "INDEX.HTML"), "long");
  EXPECT_EQ(ErrorOf(shadowed, "INDEX.HTM"), "buffer error");

  // The other order is fine.
  const BookImage ordered(MakeImage({{"INDEX.HTM", "short"}, {"INDEX.HTML", "long"}}));
  EXPECT_EQ(Read(ordered, "INDEX.HTM"), "short");
  EXPECT_EQ(Read(ordered, "INDEX.HTML"), "long");

  // Duplicates: the first wins.
  const BookImage dup(MakeImage({{"A.HTM", "first"}, {"B.HTM", "b"}, {"A.HTM", "second"}}));
  EXPECT_EQ(Read(dup, "A.HTM"), "first");
  const auto names = dup.EntryNames();
  EXPECT_EQ(names, (std::vector<std::string>{"A.HTM", "B.HTM", "A.HTM"}));
}

TEST(BookImage, DamagedDataRaisesZlibTexts) {
  std::string good = test::Deflate("some page text that is long enough");
  std::string altered = good;
  altered[altered.size() / 2] ^= 0x55;
  std::string badHeader = good;
  badHeader[0] = 0x00;
  const BookImage image(test::ProgramBytes() +
                        RawEntry("TRUNC.HTM", good.substr(0, good.size() - 6)) +
                        RawEntry("ALTERED.HTM", altered) + RawEntry("HEADER.HTM", badHeader) +
                        RawEntry("EMPTY.HTM", "") + "#1!#NOEND.HTM\xB6" + good);
  const struct {
    const char* name;
    const char* error;
  } cases[] = {{"TRUNC.HTM", "buffer error"},
               {"ALTERED.HTM", "data error"},
               {"HEADER.HTM", "data error"},
               {"EMPTY.HTM", "buffer error"},
               {"NOEND.HTM", "buffer error"}};
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(image, c.name), c.error) << c.name;
}

// Whoever shows a damaged entry can say which one and what is wrong in plain
// words, read whole or in pieces; what() stays zlib's text.
TEST(BookImage, DamagedEntriesAreExplainedByName) {
  const std::string good = test::Deflate("some page text that is long enough");
  std::string altered = good;
  altered[altered.size() / 2] ^= 0x55;
  const BookImage image(test::ProgramBytes() +
                        RawEntry("TRUNC.HTM", good.substr(0, good.size() - 6)) +
                        RawEntry("ALTERED.HTM", altered));
  const struct {
    const char* name;
    const char* explained;
    const char* reason;
  } cases[] = {
      {"TRUNC.HTM",
       "This book is damaged: the stored data of its entry \"TRUNC.HTM\" ends before its zlib "
       "stream does.\nThe book file was cut short (truncated) or not copied whole.\n(zlib: buffer "
       "error)",
       "it ends before its zlib stream does; the book file was cut short (truncated) or not "
       "copied whole (zlib: buffer error)"},
      {"ALTERED.HTM",
       "This book is damaged: the stored data of its entry \"ALTERED.HTM\" is corrupt.\n(zlib: "
       "data error)",
       "it is corrupt (zlib: data error)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    try {
      image.GetEntry(c.name, text);
      ADD_FAILURE() << "no error";
    } catch (const InflateError& e) {
      EXPECT_EQ(e.entry(), c.name);
      EXPECT_EQ(e.Explained(), c.explained);
      EXPECT_EQ(e.Reason(), c.reason);
    }
    try {
      const auto reader = EntryReader::Open(image, c.name);
      ASSERT_NE(reader, nullptr);
      reader->ReadInto(text, 1 << 20);
      ADD_FAILURE() << "no error in pieces";
    } catch (const InflateError& e) {
      EXPECT_EQ(e.Explained(), c.explained);
    }
  }
  EXPECT_EQ(InflateError(-5).Explained(),
            "This book is damaged: the stored data of an entry ends before its zlib stream does.\n"
            "The book file was cut short (truncated) or not copied whole.\n(zlib: buffer error)");
}

// A book file that ends inside its last entry names that entry; one whose
// entries all end, or whose last entry's end key stands earlier (a shadowed
// name), names none.
TEST(BookImage, NamesTheEntryAFileCutShortEndsIn) {
  const std::string whole = test::MakeImage({{"A.HTM", "first page"}, {"B.HTM", "second page"}});
  const struct {
    const char* what;
    std::string image;
    const char* cut;
  } cases[] = {
      {"whole", whole, ""},
      {"cut in the data", whole.substr(0, whole.size() - 16), "B.HTM"},
      {"cut in the end marker", whole.substr(0, whole.size() - 3), "B.HTM"},
      {"shadowed", test::MakeImage({{"INDEX.HTML", "long"}, {"INDEX.HTM", "short"}}), ""},
      {"no entries", test::ProgramBytes(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BookImage(c.image).EntryCutShort(), c.cut) << c.what;
}

TEST(BookImage, TrailingBytesAfterTheStreamAreIgnored) {
  const BookImage image(test::ProgramBytes() + RawEntry("A.HTM", test::Deflate("abc") + "junk"));
  EXPECT_EQ(Read(image, "A.HTM"), "abc");
}

TEST(BookImage, WalkSkipsTheViewersMarkerAndTrimsNames) {
  EXPECT_TRUE(BookImage(test::ProgramBytes()).EntryNames().empty());
  EXPECT_TRUE(BookImage("#1!#A\xB6xyz").EntryNames().empty());  // ten bytes or fewer
  const BookImage image(test::ProgramBytes() + RawEntry(" PADDED.HTM\t", test::Deflate("x")) +
                        Entry("B.HTM", "b") + "#1!#NOTERMINATOR" + std::string(20, 'z'));
  EXPECT_EQ(image.EntryNames(), (std::vector<std::string>{"PADDED.HTM", "B.HTM"}));
  // The walk trims, the lookup does not: the padded entry cannot be read by its walk name.
  EXPECT_EQ(Read(image, "PADDED.HTM", "kept"), "kept");
}

TEST(BookImage, MarkerInTheLastTenBytesIsIgnoredByTheWalk) {
  std::string image = test::ProgramBytes() + Entry("A.HTM", "a");
  image +=
      "#1!#B\xB6"
      "1234";  // starts 10 bytes before the end
  EXPECT_EQ(BookImage(image).EntryNames(), std::vector<std::string>{"A.HTM"});
  image += "5";  // now 11 bytes: examined
  EXPECT_EQ(BookImage(image).EntryNames(), (std::vector<std::string>{"A.HTM", "B"}));
}

TEST(BookImage, ElfOverlayStartsTheContainer) {
  // A minimal 64-bit ELF header whose section table ends at byte 200.
  std::string elf(200, '\0');
  elf.replace(0, 4,
              "\x7f"
              "ELF");
  elf[4] = 2;
  elf[5] = 1;
  elf[40] = static_cast<char>(136);  // e_shoff
  elf[58] = 64;                      // e_shentsize
  elf[60] = 1;                       // e_shnum
  // No marker copy in the program bytes: the walk must not skip the first entry.
  const BookImage image(elf + Entry("A.HTM", "a") + Entry("B.HTM", "b"));
  EXPECT_EQ(image.ContainerStart(), 200u);
  EXPECT_EQ(image.ProgramBytes().size(), 200u);
  EXPECT_EQ(image.EntryNames(), (std::vector<std::string>{"A.HTM", "B.HTM"}));
  EXPECT_EQ(Read(image, "B.HTM"), "b");
}

// The index must agree with the plain double scan on any image, however odd:
// markers in data, overlapping markers, prefix names, duplicates, high bytes.
TEST(BookImage, IndexAgreesWithScanOnRandomImages) {
  std::mt19937 rng(1234);
  const std::vector<std::string> pieces = {"#1!#", "!2!#", "\xB6", "A", "AB",   "ABC", "B",
                                           "#",    "!",    "1",    "2", "\xE9", " ",   "x"};
  const std::vector<std::string> probes = {"A",    "AB", "ABC", "B",  "",  "#",     "!",   "A!",
                                           "\xE9", "a",  "ab",  "#1", "X", "A\xB6", "1!#A"};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = round % 2 ? test::ProgramBytes() : "";
    const int n = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) bytes += pieces[rng() % pieces.size()];
    const BookImage image(bytes);
    for (const auto& probe : probes) {
      ASSERT_EQ(image.FindStored(probe), image.FindStoredByScan(probe))
          << "probe '" << probe << "' in image of " << bytes.size() << " bytes, round " << round;
    }
    image.EntryNames();  // must not crash
  }
}

// Markers are found at every position relative to the scan's sixteen-byte
// steps, and at the very end of the image.
TEST(BookImage, MarkersFoundAtEveryAlignment) {
  for (std::size_t pad = 0; pad < 40; ++pad) {
    const std::string bytes = test::ProgramBytes() + std::string(pad, '!') +
                              test::Entry("A.HTM", "a") + std::string(pad % 7, '#') +
                              test::Entry("B.HTM", "b") + std::string(pad % 3, '2');
    const BookImage image(bytes);
    ASSERT_EQ(image.EntryNames(), (std::vector<std::string>{"A.HTM", "B.HTM"})) << pad;
    EXPECT_EQ(Read(image, "B.HTM"), "b") << pad;
    EXPECT_EQ(image.FindStored("A.HTM"), image.FindStoredByScan("A.HTM")) << pad;
  }
}

TEST(BookImage, MovedImagesKeepWorkingIndexes) {
  // Short images live inside the string object itself; their index must follow them.
  for (const std::string& bytes :
       {std::string("#1!#A\xB6!2!#AB"), test::MakeImage({{"A.HTM", "a"}})}) {
    BookImage moved;
    {
      BookImage original(bytes);
      moved = std::move(original);
    }
    EXPECT_EQ(moved.FindStored("A.HTM"), moved.FindStoredByScan("A.HTM"));
    EXPECT_EQ(moved.FindStored("A"), moved.FindStoredByScan("A"));
    BookImage constructed(std::move(moved));
    EXPECT_EQ(constructed.FindStored("A"), constructed.FindStoredByScan("A"));
  }
}

// A run of start markers without terminators until the very end: each would
// name everything after it. Such names hold a marker and are damage.
TEST(BookImage, NamesHoldingAStartMarkerGiveNoEntry) {
  std::string bytes = test::ProgramBytes();
  for (int i = 0; i < 20000; ++i) bytes += "#1!#";
  bytes += "LAST\xB6" + test::Deflate("x") + "!2!#LAST";
  const BookImage image(bytes);
  EXPECT_EQ(image.EntryNames(), std::vector<std::string>{"LAST"});
  EXPECT_EQ(image.FindStored("#1!#LAST"), image.FindStoredByScan("#1!#LAST"));
}

}  // namespace
}  // namespace ebook

namespace ebook {
namespace {

// Positions past 2 GiB must not wrap anywhere (index, walk, lookup). Skipped
// under AddressSanitizer, whose shadow memory makes it slow for little gain.
TEST(BookImage, EntriesBeyondTwoGiB_On64Bit) {
  SKIP_UNLESS_64_BIT("a 2 GiB image does not fit in a 32-bit program's memory");
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "too large under AddressSanitizer";
#endif
  std::string bytes = test::ProgramBytes() + test::Entry("NEAR.HTM", "near");
  bytes.resize((std::size_t{1} << 31) + 1000, 'p');
  bytes += test::Entry("FAR.HTM", "far");
  const BookImage image(std::move(bytes));
  EXPECT_EQ(image.EntryNames(), (std::vector<std::string>{"NEAR.HTM", "FAR.HTM"}));
  std::string text;
  ASSERT_TRUE(image.GetEntry("FAR.HTM", text));
  EXPECT_EQ(text, "far");
  EXPECT_EQ(image.FindStored("FAR.HTM"), image.FindStoredByScan("FAR.HTM"));
}

}  // namespace
}  // namespace ebook

namespace ebook {
namespace {

namespace fs = std::filesystem;

class BookFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() /
            ("book-image-test-" + std::to_string(test::ProcessNumber()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove(path_); }
  BookImage Open(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
    BookImage image;
    image.OpenFile(path_);
    return image;
  }
  // A book file whose one entry has `span` stored bytes of nothing: a sparse
  // file, the hole takes no disk space.
  std::uint64_t WriteHollowBook(std::uint64_t span) {
    {
      std::ofstream out(path_, std::ios::binary);
      out << test::ProgramBytes() << "#1!#BIG.HTM\xB6";
    }
    const std::uint64_t start = fs::file_size(path_);
    fs::resize_file(path_, start + span);
    std::ofstream(path_, std::ios::binary | std::ios::app) << "!2!#BIG.HTM";
    return start;
  }
  fs::path path_;
};

// An image opened from its file answers exactly as the same bytes in memory:
// walk, lookups (indexed and scanned, also for names that are found by
// scanning the file in windows), program bytes.
TEST_F(BookFileTest, FileImageAnswersAsTheMemoryImage) {
  std::mt19937 rng(99);
  const std::vector<std::string> pieces = {"#1!#", "!2!#", "\xB6", "A", "AB", "#", "!", "x"};
  const std::vector<std::string> probes = {"A", "AB", "", "#", "!", "A!", "a", "#1", "X"};
  for (int round = 0; round < 200; ++round) {
    std::string bytes = round % 2 ? test::ProgramBytes() : "";
    const int n = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) bytes += pieces[rng() % pieces.size()];
    const BookImage memory(bytes);
    const BookImage file = Open(bytes);
    ASSERT_EQ(file.EntryNames(), memory.EntryNames()) << round;
    ASSERT_EQ(file.ProgramBytes(), memory.ProgramBytes()) << round;
    for (const auto& probe : probes) {
      ASSERT_EQ(file.FindStored(probe), memory.FindStored(probe)) << probe << " " << round;
      ASSERT_EQ(file.FindStoredByScan(probe), memory.FindStored(probe)) << probe << " " << round;
    }
  }
  // A '!' in a name sends the end key to a scan of the file; put it across
  // the scan's window edge, and a name too long for the name table after it.
  std::string bytes = test::ProgramBytes() + test::RawEntry("A!B", test::Deflate("first"));
  bytes.resize((std::size_t{1} << 20) - 3, 'p');
  bytes += "!2!#A!B";
  const std::string longName(3000, 'L');
  bytes += test::Entry(longName, "long");
  const BookImage memory(bytes);
  const BookImage file = Open(bytes);
  EXPECT_EQ(file.FindStored("A!B"), memory.FindStoredByScan("A!B"));
  EXPECT_EQ(file.EntryNames(), memory.EntryNames());
  EXPECT_EQ(Read(file, longName), "long");
}

// The book file cut short while open: the entries past the cut are damaged
// (zlib's "buffer error"), never a crash; those before it still read.
TEST_F(BookFileTest, FileCutShortWhileOpenGivesDamagedEntries) {
  const std::string bytes = test::MakeImage({{"A.HTM", "first page"}, {"B.HTM", "second page"}});
  const BookImage file = Open(bytes);
  fs::resize_file(path_, bytes.size() - 12);
  EXPECT_EQ(Read(file, "A.HTM"), "first page");
  try {
    Read(file, "B.HTM");
    ADD_FAILURE() << "no error for a cut entry";
  } catch (const InflateError& e) {
    EXPECT_STREQ(e.what(), "buffer error");
  }
  fs::resize_file(path_, 0);
  EXPECT_THROW(Read(file, "A.HTM"), InflateError);
}

// Stored data longer than any entry may inflate to is refused before a byte
// of it is read. A 32-bit program may not find room to index so large a file
// at all: then opening it fails, naming the file, and that is the refusal.
TEST_F(BookFileTest, SpanLargerThanAnyEntryIsRefusedUnread) {
  const std::uint64_t span = kMaxEntrySize + (kMaxEntrySize >> 10) + 4096;
  const std::uint64_t start = WriteHollowBook(span);
  BookImage image;
  try {
    image.OpenFile(path_);
  } catch (const std::system_error& e) {
    ASSERT_TRUE(test::kThirtyTwoBit) << e.what();
    EXPECT_EQ(e.code(), std::errc::file_too_large) << e.what();
    EXPECT_NE(std::string(e.what()).find(Utf8Of(path_)), std::string::npos) << e.what();
    return;
  }
  ASSERT_EQ(image.LocateStored("BIG.HTM"), (BookImage::StoredSpan{start, span}));
  std::string text = "untouched";
  try {
    image.GetEntry("BIG.HTM", text);
    ADD_FAILURE() << "no error";
  } catch (const InflateError& e) {
    EXPECT_STREQ(e.what(), "insufficient memory");
  }
  EXPECT_EQ(text, "untouched");
}

// A span longer than a 32-bit program's strings can hold is refused by name,
// never cut short or wrapped round, also where an entry might be that long.
TEST_F(BookFileTest, SpanLongerThanAStringCanHoldIsRefusedByName_On32Bit) {
  SKIP_UNLESS_32_BIT("a 64-bit program's strings hold any span a file has");
  const std::uint64_t span = std::string().max_size() / 2 + 4096;
  ASSERT_LE(span, kMaxEntrySize + (kMaxEntrySize >> 10))
      << "GetEntry would refuse it by its size alone";
  const std::uint64_t start = WriteHollowBook(span);
  BookImage image;
  try {
    image.OpenFile(path_);
  } catch (const std::system_error& e) {
    // Indexing maps the whole file: a process without that much room left
    // in its address space cannot open the book at all.
    GTEST_SKIP() << e.what();
  }
  ASSERT_EQ(image.LocateStored("BIG.HTM"), (BookImage::StoredSpan{start, span}));
  for (const auto& read : std::vector<std::function<void()>>{
           [&] { image.ReadBytes(start, span); },
           [&] { image.FindStored("BIG.HTM"); },
           [&] {
             std::string text;
             image.GetEntry("BIG.HTM", text);
           },
       }) {
    try {
      read();
      ADD_FAILURE() << "no error";
    } catch (const std::length_error& e) {
      EXPECT_NE(std::string(e.what()).find("too large to read"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(image.ReadBytes(start + span - 4, 10), std::string(4, '\0') + "!2!#BI");
}

TEST_F(BookFileTest, UnreadableFilesThrowNamingThem) {
  BookImage image;
  EXPECT_THROW(image.OpenFile(path_), std::system_error);                      // missing
  EXPECT_THROW(image.OpenFile(fs::temp_directory_path()), std::system_error);  // a folder
  EXPECT_TRUE(Open("").EntryNames().empty());
}

}  // namespace
}  // namespace ebook
