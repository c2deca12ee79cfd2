#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestBook.h"
#include "TestPlatform.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/BookImage.h"
#include "delivery/BookAddress.h"
#include "delivery/PageFolder.h"
#include "delivery/PageName.h"
#include "delivery/PageRequest.h"
#include "platform/Folders.h"
#include "platform/Locks.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

TEST(PageName, EncodingsConvertBothWays) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
  for (const char* bad : {"caf\xE9", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;

  EXPECT_EQ(Windows1252ToUtf8("caf\xE9 \x80 \x9F"), "caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8");
  // Bytes windows-1252 leaves undefined survive the round trip.
  EXPECT_EQ(Windows1252ToUtf8("\x81\x8D"), "\xC2\x81\xC2\x8D");
  EXPECT_EQ(Utf8ToWindows1252("\xC2\x81\xC2\x8D"), std::optional<std::string>("\x81\x8D"));
  EXPECT_EQ(Utf8ToWindows1252("caf\xC3\xA9 \xE2\x82\xAC"),
            std::optional<std::string>("caf\xE9 \x80"));
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x98\x83"), std::nullopt);  // a snowman has no byte
  EXPECT_EQ(Utf8ToWindows1252("caf\xE9"), std::nullopt);

  using Spellings = std::vector<std::string>;
  EXPECT_EQ(PageNameSpellings("A.HTM"), Spellings{"A.HTM"});
  EXPECT_EQ(PageNameSpellings("CAF\xC3\xA9.HTM"), (Spellings{"CAF\xC3\xA9.HTM", "CAF\xE9.HTM"}));
  EXPECT_EQ(PageNameSpellings("CAF\xE9.HTM"), (Spellings{"CAF\xE9.HTM", "CAF\xC3\xA9.HTM"}));
  EXPECT_EQ(PageNameSpellings("\xE2\x98\x83.HTM"), Spellings{"\xE2\x98\x83.HTM"});
  EXPECT_EQ(PageNameKey("CAF\xE9.HTM"), PageNameKey("CAF\xC3\xA9.HTM"));
}

// One table of addresses the engine makes, through the page-name rule in both
// delivery modes: protocol mode asks the book scheme; folder mode opens the
// file the engine's file:// address names (its path decoded, without query
// and fragment) in the extracted page folder.
class PageNameInBothModes : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.Assign(test::MakeImage({
        {"B.HTM", "page b"},
        {"SUB/PAGE.HTM", "sub page"},
        {"MY PAGE.HTM", "spaced"},
        {"CAF\xE9.HTM", "windows-1252 name"},            // made from a Western Windows name
        {"NA\xC3\xAFVE.HTM", "utf-8 name"},              // made from a UTF-8 name
        {"\xE2\x82\xAC\xC3\xA9/X.HTM", "utf-8 folder"},  // a folder level, too
        {"QUOTE \"A\" <B> {C} `D`.HTM", "reserved"},
        {"PLUS+AND&.HTM", "plus"},
        {"100%.HTM", "percent"},
    }));
    registry_.RegisterPageProtocol();
    ExtractPages(image_, folder_, inUse_);
  }

  std::string Protocol(const std::string& path) {
    const PageReply reply = AnswerPageRequest(image_, registry_, std::string(kBookPrefix) + path);
    return reply.status == PageReply::Status::kServed ? reply.bytes : "<" + reply.error + ">";
  }
  std::string Folder(const std::string& path) {
    std::string name = PageNameFromPath(path);
    // Where file names are Unicode, an address's bytes that are not UTF-8
    // are read in the Western code page, as the system reads them.
    if (!FileNamesAreBytes() && !IsValidUtf8(name)) name = Windows1252ToUtf8(name);
    const fs::path file = PathFromUtf8(folder_ + name);
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? ReadWholeFile(file) : "";
  }

  test::ScratchFolder scratch_{"ebook-pn"};
  test::TemporaryFolderOverride temporary_{scratch_.path()};
  BookImage image_;
  PageProtocolRegistry registry_;
  std::string folder_;
  std::unique_ptr<InUseMark> inUse_;
};

TEST_F(PageNameInBothModes, EveryEngineAddressReachesItsEntry) {
  const struct {
    const char* path;  // after the location prefix, as the engine hands it over
    const char* body;
  } cases[] = {
      {"B.HTM", "page b"},
      {"B.HTM#SEC", "page b"},
      {"B.HTM?highlight=x#id", "page b"},
      {"B.HTM?a#b#c", "page b"},
      {"SUB/PAGE.HTM#top", "sub page"},
      {"SUB%5CPAGE.HTM", "sub page"},  // a "\" as the book scheme keeps it
      {"SUB\\PAGE.HTM", "sub page"},
      {"MY%20PAGE.HTM#x", "spaced"},
      {"CAF%C3%A9.HTM", "windows-1252 name"},  // the engine's UTF-8 spelling
      {"CAF%E9.HTM", "windows-1252 name"},     // the stored spelling itself
      {"NA%C3%AFVE.HTM?x=%C3%A9", "utf-8 name"},
      {"%E2%82%AC%C3%A9/X.HTM", "utf-8 folder"},
      {"QUOTE%20%22A%22%20%3CB%3E%20%7BC%7D%20%60D%60.HTM", "reserved"},
      {"PLUS+AND&.HTM", "plus"},
      {"PLUS%2BAND%26.HTM", "plus"},
      {"100%25.HTM", "percent"},
      {"MISSING.HTM#B.HTM", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Protocol(c.path), c.body) << "protocol mode: " << c.path;
    // The page folder holds only names this system can store as files
    // (Windows refuses the quote and the angle brackets).
    const bool inFolder = IsSafeEntryPath(PageNameFromPath(c.path));
    EXPECT_EQ(Folder(c.path), inFolder ? c.body : "") << "folder mode: " << c.path;
  }
}

TEST_F(PageNameInBothModes, LookupReportsTheStoredSpelling) {
  std::string content, stored;
  ASSERT_TRUE(GetPageEntry(image_, "caf\xC3\xA9.htm", content, &stored));
  EXPECT_EQ(stored, "caf\xE9.htm");
  EXPECT_EQ(content, "windows-1252 name");
  ASSERT_TRUE(GetPageEntry(image_, "NA\xEFVE.HTM", content, &stored));
  EXPECT_EQ(stored, "NA\xC3\xAFVE.HTM");
  EXPECT_FALSE(GetPageEntry(image_, "CAF\xE2\x98\x83.HTM", content));
  // The UTF-8 spelling is the file. Where names are bytes the stored
  // windows-1252 spelling is a second name for it; where names are Unicode
  // that spelling has no name of its own.
  const fs::path folder = PathFromUtf8(folder_);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / u8"CAF\u00E9.HTM")));
  if (FileNamesAreBytes()) {
    EXPECT_TRUE(fs::is_symlink(folder / std::string("CAF\xE9.HTM")));
  }
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    files += entry.path().filename().u8string().starts_with(u8"CAF");
  EXPECT_EQ(files, FileNamesAreBytes() ? 2u : 1u);
}

}  // namespace
}  // namespace ebook
