#include "navigation/FileBookmarkStore.h"

#include <fstream>
#include <iterator>

#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "navigation/BookmarkIni.h"
#include "platform/Folders.h"
#include "platform/Locks.h"

namespace ebook {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Removes what an interrupted save left: the temporary files the atomic write
// makes beside the file, ".<file>.<10 random letters or digits>.part". Only
// that exact form goes, a hidden name no reader gives a file; anything else
// beside the file ("bookmarks.ini.backup", "bookmarks.ini.old001") is the
// reader's and stays. Called under the lock, when no other save can be under
// way.
void RemoveStaleTemporaries(const fs::path& file) {
  // Appended, not "." + name: GCC 12 at -O3 warns wrongly about that form.
  std::string prefix(1, '.');
  prefix += Utf8Of(file.filename());
  prefix += '.';
  constexpr std::string_view kSuffix = ".part";
  constexpr std::size_t kRandomLength = 10;
  const auto isTemporary = [&](std::string_view name) {
    if (name.size() != prefix.size() + kRandomLength + kSuffix.size() ||
        !name.starts_with(prefix) || !name.ends_with(kSuffix))
      return false;
    const std::string_view random = name.substr(prefix.size(), kRandomLength);
    return random.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") ==
           std::string_view::npos;
  };
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8Of(it->path().filename());
    if (isTemporary(name) && it->symlink_status(ec).type() == fs::file_type::regular) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace

FileBookmarkStore::FileBookmarkStore(fs::path file) : file_(std::move(file)) {}

fs::path FileBookmarkStore::DefaultFile() {
  return UserConfigFolder() / "ORVELA eBook" / "bookmarks.ini";
}

std::string FileBookmarkStore::ReadValue(std::string_view title, std::string_view number,
                                         std::string_view name) const {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return {};
  return ReadIniValue(ReadText(file_), BookmarkGroupPath(title, number), name)
      .value_or(std::string());
}

bool FileBookmarkStore::WriteValues(std::string_view title, std::string_view number,
                                    const StoreValues& values) {
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  fs::path lockFile = file_;
  lockFile += ".lock";
  ExclusiveFileLock lock(lockFile);
  if (!lock.held()) return false;
  RemoveStaleTemporaries(file_);

  const std::string group = BookmarkGroupPath(title, number);
  std::string text = ReadText(file_);
  for (const auto& [name, value] : values) text = WriteIniValue(text, group, name, value);
  try {
    WriteFileAtomically(file_, text, fs::perms::owner_read | fs::perms::owner_write);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace ebook
