// The operating-system seams where Windows differs: the bookmark store in the
// registry, file names that lead elsewhere, volumes and the system folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestPlatform.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "navigation/UserBookmarks.h"
#include "platform/Folders.h"

namespace ebook {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs `command` through the command interpreter and collects its output.
CommandResult RunCommand(const std::wstring& command) {
  CommandResult result;
  FILE* pipe = ::_wpopen(command.c_str(), L"rb");
  if (!pipe) return result;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, n);
  result.status = ::_pclose(pipe);
  return result;
}

const std::wstring kBookmarkRoot = L"HKEY_CURRENT_USER\\Software\\ORVELA eBook\\";

// The "bookmark" value of `key` as reg.exe reports it; "" when reg.exe finds
// no such key or value.
std::string RegQueryBookmark(const std::wstring& key) {
  const CommandResult result =
      RunCommand(L"reg query \"" + kBookmarkRoot + key + L"\" /v bookmark 2>NUL");
  if (result.status != 0) return {};
  const std::string marker = "REG_SZ";
  const auto at = result.output.find(marker);
  if (at == std::string::npos) return {};
  const auto begin = result.output.find_first_not_of(" \t", at + marker.size());
  const auto end = result.output.find_first_of("\r\n", begin);
  return result.output.substr(begin, end - begin);
}

// The key as reg.exe exports it: a .reg file in UTF-16, so names and values
// outside the console's code page arrive as the registry holds them.
std::wstring RegExport(const std::wstring& key, const fs::path& file) {
  const CommandResult result = RunCommand(L"reg export \"" + kBookmarkRoot + key + L"\" \"" +
                                          file.wstring() + L"\" /y >NUL 2>NUL");
  if (result.status != 0) return {};
  const std::string bytes = ReadWholeFile(file);
  std::wstring text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                 static_cast<unsigned char>(bytes[i + 1]) << 8);
  return text;
}

// Removes the test's keys whatever the test left.
class RegistryKeys {
 public:
  explicit RegistryKeys(std::vector<std::wstring> firstLevels) : levels_(std::move(firstLevels)) {
    Remove();
  }
  ~RegistryKeys() { Remove(); }

 private:
  void Remove() {
    for (const auto& level : levels_)
      ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\ORVELA eBook\\" + level).c_str());
  }
  std::vector<std::wstring> levels_;
};
#endif

// What the viewer writes, the system's own tool reads back, and the store
// reads what is there: one key per book, "\" making deeper keys, book text in
// windows-1252 stored as Unicode, a missing key read as nothing.
TEST(UserBookmarks, RegistryKeysAreTheSystemsOwn_OnWindows) {
  SKIP_UNLESS_WINDOWS("the bookmark store is the registry");
#ifdef _WIN32
  const std::string id = std::to_string(test::ProcessNumber());
  const std::wstring wideId(id.begin(), id.end());
  // The first level of each key below: title and number run together.
  const RegistryKeys cleanup({L"UnitBook" + wideId + L"7", L"UnitShelf" + wideId,
                              L"UnitCaf\u00E9" + wideId + L"1", L"UnitMissing" + wideId});
  const auto store = OpenUserBookmarkStore();

  const struct {
    std::string title, number, address;
    std::wstring key;  // below ORVELA eBook
  } books[] = {
      {"UnitBook" + id, "7", "ebook://pages/A.HTM?q=1#f", L"UnitBook" + wideId + L"7"},
      {"UnitShelf" + id + "\\Deep\\Book", "2", "ebook://pages/SUB/B.HTM",
       L"UnitShelf" + wideId + L"\\Deep\\Book2"},
      {"\\UnitShelf" + id + "\\\\Other", "", "ebook://pages/C.HTM",
       L"UnitShelf" + wideId + L"\\Other"},
  };
  for (const auto& book : books) {
    SCOPED_TRACE(book.title + "|" + book.number);
    ASSERT_TRUE(store->Write(book.title, book.number, book.address));
    EXPECT_EQ(store->Read(book.title, book.number), book.address);
    EXPECT_EQ(RegQueryBookmark(book.key), book.address);
  }
  // A later save replaces the value; another store object reads it.
  ASSERT_TRUE(store->Write(books[0].title, books[0].number, "ebook://pages/LATER.HTM"));
  EXPECT_EQ(OpenUserBookmarkStore()->Read(books[0].title, books[0].number),
            "ebook://pages/LATER.HTM");
  EXPECT_EQ(RegQueryBookmark(books[0].key), "ebook://pages/LATER.HTM");

  // A book's windows-1252 text (0xE9 is "é") arrives as Unicode, and reads
  // back in UTF-8; the same title spelled in UTF-8 names the same key.
  const std::string title1252 = "UnitCaf\xE9" + id;
  ASSERT_TRUE(store->Write(title1252, "1", "ebook://pages/\xE9t\xE9.HTM"));
  EXPECT_EQ(store->Read(title1252, "1"), "ebook://pages/\xC3\xA9t\xC3\xA9.HTM");
  EXPECT_EQ(store->Read("UnitCaf\xC3\xA9" + id, "1"), "ebook://pages/\xC3\xA9t\xC3\xA9.HTM");
  const test::ScratchFolder scratch("ebook-reg");
  const std::wstring exported =
      RegExport(L"UnitCaf\u00E9" + wideId + L"1", scratch.path() / "k.reg");
  EXPECT_NE(exported.find(L"\\ORVELA eBook\\UnitCaf\u00E9" + wideId + L"1]"), std::wstring::npos);
  EXPECT_NE(exported.find(L"\"bookmark\"=\"ebook://pages/\u00E9t\u00E9.HTM\""), std::wstring::npos);

  // Nothing stored: "", and reading makes no key.
  EXPECT_EQ(store->Read("UnitMissing" + id, "0"), "");
  EXPECT_NE(
      RunCommand(L"reg query \"" + kBookmarkRoot + L"UnitMissing" + wideId + L"0\" >NUL 2>NUL")
          .status,
      0);
  // A key without the value reads "" too.
  HKEY bare = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER,
                              (L"Software\\ORVELA eBook\\UnitMissing" + wideId).c_str(), 0, nullptr,
                              0, KEY_WRITE, nullptr, &bare, nullptr),
            ERROR_SUCCESS);
  ::RegCloseKey(bare);
  EXPECT_EQ(store->Read("UnitMissing" + id, ""), "");
#endif
}

TEST(PlatformFolders, VolumeIsTheDriveAndTheSystemFolderExists_OnWindows) {
  SKIP_UNLESS_WINDOWS("drives and the Windows folder");
  const struct {
    const char* path;
    const char* volume;
  } cases[] = {
      {"C:\\x\\y", "C:"},
      {"C:/x/y", "C:"},
      {"d:\\", "d:"},
      {"Z:\\home\\book.exe", "Z:"},
  };
  for (const auto& c : cases) EXPECT_EQ(VolumeOf(PathFromUtf8(c.path)), c.volume) << c.path;
  // A relative path lies on the current folder's drive.
  EXPECT_EQ(VolumeOf("book.exe"), Utf8Of(fs::current_path().root_name()));
  const std::string windows = SystemFolder();
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(windows.find(':'), 1u) << windows;
  EXPECT_TRUE(fs::is_directory(PathFromUtf8(windows))) << windows;
  EXPECT_NE(windows.back(), '\\') << "\"$WIN$\\NOTEPAD.EXE\" adds its own separator";
}

TEST(PlatformFolders, TheSystemFolderIsAWindowsThing_OnPosix) {
  SKIP_UNLESS_POSIX("no Windows folder here");
  EXPECT_EQ(SystemFolder(), "");
  EXPECT_TRUE(FileNamesAreBytes());
}

#ifndef _WIN32
// A $TMPDIR that cannot hold a page folder gives way to the system's own
// (Windows asks GetTempPath, which does its own choosing).
TEST(PlatformFolders, TemporaryFolderFallsBackFromAnUnusableTmpdir_OnPosix) {
  const fs::path base = fs::temp_directory_path() / "ebook-tmpdir-test";
  fs::remove_all(base);
  fs::create_directories(base / "folder");
  WriteWholeFile(base / "file", "x");
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  const std::string folder = Utf8Of(base / "folder");
  const struct {
    const char* name;
    std::string tmpdir;
    std::string expected;
  } cases[] = {
      {"a folder", folder, folder + "/"},
      {"a folder with its slash", folder + "/", folder + "/"},
      {"missing", Utf8Of(base / "gone"), "/tmp/"},
      {"relative", "relative/tmp", "/tmp/"},
      {"a file", Utf8Of(base / "file"), "/tmp/"},
      {"empty", "", "/tmp/"},
  };
  for (const auto& c : cases) {
    ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
    EXPECT_EQ(TemporaryFolder(), c.expected) << c.name;
    // What the libraries that read $TMPDIR themselves then see.
    SettleTemporaryFolder();
    EXPECT_EQ(TemporaryFolder(), c.expected) << c.name;
    if (!c.tmpdir.empty()) {
      EXPECT_TRUE(fs::is_directory(std::getenv("TMPDIR"))) << c.name;
    }
  }
  if (before)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  fs::remove_all(base);
}
#endif

// Each level of a written path is one name on this system: on Windows a "\"
// or ":" inside a level, a device name or a trailing dot would put the bytes
// somewhere else than the name says, so those are refused there.
TEST(WriteFileBelow, LevelsThatLeadElsewhereOnThisSystemAreRefused) {
  const test::ScratchFolder scratch("ebook-below");
  const fs::path root = scratch.path() / "root";
  fs::create_directories(root);
  const struct {
    const char* relative;
    bool refusedOnPosix;
    bool refusedOnWindows;
  } cases[] = {
      {"SUB\\..\\..\\ESCAPE.HTM", false, true},
      {"SUB/..\\..\\ESCAPE.HTM", false, true},
      {"C:ESCAPE.HTM", false, true},
      {"SUB/C:ESCAPE.HTM", false, true},
      {"C:/ESCAPE.HTM", false, true},
      {"CON", false, true},
      {"SUB/nul.htm", false, true},
      {"AUX/PAGE.HTM", false, true},
      {"lpt1.txt", false, true},
      {"NAME.", false, true},
      {"NAME ./PAGE.HTM", false, true},
      {"Q?.HTM", false, true},
      {"../ESCAPE.HTM", true, true},
      {"SUB/../../ESCAPE.HTM", true, true},
      {"ok.htm", false, false},
  };
  for (const auto& c : cases) {
    const bool refused = test::kOnWindows ? c.refusedOnWindows : c.refusedOnPosix;
    if (refused) {
      EXPECT_THROW(WriteFileBelow(root, c.relative, "x"), std::system_error) << c.relative;
    } else {
      EXPECT_NO_THROW(WriteFileBelow(root, c.relative, "x")) << c.relative;
    }
  }
  // Nothing landed beside the folder; on Windows, inside it only the plain
  // name and the folder level made before a bad name was met.
  for (const auto& entry : fs::directory_iterator(scratch.path()))
    EXPECT_EQ(entry.path().filename(), "root");
  if (test::kOnWindows) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      names.push_back(GenericUtf8Of(entry.path().lexically_relative(root)));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SUB", "ok.htm"}));
  }
}

// A UTF-8 name is written under the Unicode name it spells (on Windows, not
// under what the ANSI code page would make of its bytes).
TEST(WriteFileBelow, NonAsciiNamesLandUnderTheirUnicodeNames) {
  const test::ScratchFolder scratch("ebook-below");
  WriteFileBelow(scratch.path(), "CAF\xC3\xA9/\xE2\x82\xAC \xCE\xB1\xCE\xB2.HTM", "euro");
  const fs::path folder = scratch.path() / fs::path(u8"CAF\u00E9");
  EXPECT_EQ(ReadWholeFile(folder / fs::path(u8"\u20AC \u03B1\u03B2.HTM")), "euro");
  // Compared as UTF-8 bytes: each name read back from the system.
  std::vector<std::string> top, inside;
  for (const auto& entry : fs::directory_iterator(scratch.path()))
    top.push_back(Utf8Of(entry.path().filename()));
  for (const auto& entry : fs::directory_iterator(folder))
    inside.push_back(Utf8Of(entry.path().filename()));
  EXPECT_EQ(top, std::vector<std::string>{"CAF\xC3\xA9"});
  EXPECT_EQ(inside, std::vector<std::string>{"\xE2\x82\xAC \xCE\xB1\xCE\xB2.HTM"});
}

}  // namespace
}  // namespace ebook
