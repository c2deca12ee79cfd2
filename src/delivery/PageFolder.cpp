#include "delivery/PageFolder.h"

#include <random>
#include <system_error>

#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "common/Utf8Path.h"
#include "container/EntryNames.h"
#include "container/Inflate.h"
#include "delivery/BookLocation.h"
#include "delivery/PageName.h"
#include "platform/Folders.h"
#include "platform/Locks.h"

namespace ebook {

namespace fs = std::filesystem;

bool IsInternalEntry(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot);
  if (ext.find_first_of("\\:") != std::string_view::npos) return false;
  return ext == kInternalExtension;
}

bool IsSafeEntryPath(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  std::vector<std::string> levels;
  SplitText(name, "/", levels, true);
  // Each level must be one file name on this system: on Windows a "\" or
  // ":" inside a level would lead out of the folder.
  for (const auto& level : levels)
    if (!level.empty() && level != "." && !IsPlainFileName(level)) return false;
  return true;
}

void SplitText(std::string_view text, std::string_view separator, std::vector<std::string>& list,
               bool keepEmpty) {
  list.clear();
  if (separator.empty()) {
    if (!text.empty()) list.emplace_back(text);
    return;
  }
  for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    if (at > 0 || keepEmpty) list.emplace_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  if (!text.empty()) list.emplace_back(text);
}

void MakeEntryFolders(std::string_view name, const fs::path& folder) {
  const auto slash = name.rfind('/');
  if (slash == std::string_view::npos) return;
  std::vector<std::string> levels;
  SplitText(name.substr(0, slash + 1), "/", levels, true);
  fs::path running = folder;
  for (const auto& level : levels) {
    if (level.empty() || level == ".") continue;  // names the same folder
    running /= PathFromUtf8(level);
    // An existing level is fine; other failures surface on the write.
    std::error_code ec;
    fs::create_directory(running, ec);
  }
}

ExtractionReport ExtractEntries(const BookImage& image, const fs::path& folder) {
  ExtractionReport report;
  for (const std::string& name : image.EntryNames()) {
    if (IsInternalEntry(name)) continue;
    if (!IsSafeEntryPath(name)) {
      report.unsafeNames.push_back(name);
      continue;
    }
    // The engine's file addresses spell non-ASCII names in UTF-8: a name in
    // windows-1252 is written in its UTF-8 spelling, and its own spelling
    // becomes a link to that file, so both reach the page.
    const std::string onDisk = PageNameKey(name);
    MakeEntryFolders(onDisk, folder);
    std::string content;
    try {
      image.GetEntry(name, content);
    } catch (const InflateError& e) {
      // One damaged page costs the book that page only, as in protocol mode.
      report.unwritable.push_back(name + ": " + e.Reason());
      continue;
    }
    if (content.empty()) continue;
    const fs::path path = folder / PathFromUtf8(onDisk);
    try {
      WriteWholeFile(path, content);
    } catch (const std::system_error& e) {
      report.unwritable.push_back(name + ": " + e.code().message());
      // What was written of it would only take the room the next pages need.
      std::error_code ignored;
      fs::remove(path, ignored);
      continue;
    }
    if (onDisk != name && FileNamesAreBytes()) {
      MakeEntryFolders(name, folder);
      CreateAlias(folder / onDisk, folder / name);
    }
  }
  return report;
}

void RemoveAbandonedPageFolders(const fs::path& temporary) {
  std::error_code ec;
  fs::directory_iterator it(temporary, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    if (!BookLocation::IsPageFolderName(Utf8Of(path.filename()))) continue;
    std::error_code statusError;
    if (!fs::is_directory(fs::symlink_status(path, statusError))) continue;
    // Folders without a mark are not ours to judge (another program's, or a
    // run's that is making its folder right now).
    if (InUseMark::Probe(path / kPageFolderMark) != InUseMark::State::kAbandoned) continue;
    DeleteFolder(path);
  }
}

void CreatePageFolder(std::string& folder, std::unique_ptr<InUseMark>& inUse) {
  const std::string temp = TemporaryFolder();
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> draw1(0, 29999), draw2(0, 19999);
  std::string path;
  for (int attempt = 0;; ++attempt) {
    const int r1 = draw1(random);
    const int r2 = draw2(random);
    path = temp + "TMP" + std::to_string(r1) + "-" + std::to_string(r2);
    // Created exclusively and private: a folder someone else made is never reused.
    std::error_code ec;
    if (CreatePrivateFolder(PathFromUtf8(path), ec)) break;
    if (ec != std::errc::file_exists || attempt >= 100)
      throw std::system_error(ec, "Cannot create the page folder \"" + path + "\"");
  }
  folder = path + temp.back();  // the temporary folder's own separator
  inUse = std::make_unique<InUseMark>(PathFromUtf8(path) / kPageFolderMark);
}

ExtractionReport ExtractPages(const BookImage& image, std::string& folder,
                              std::unique_ptr<InUseMark>& inUse) {
  CreatePageFolder(folder, inUse);
  return ExtractEntries(image, PathFromUtf8(folder.substr(0, folder.size() - 1)));
}

namespace {

// A page's name as the summary shows it: one that is too long for the disk is
// mostly too long for a line of the box too, so its middle gives way to "..."
// (never inside a UTF-8 sequence).
std::string ShortenedName(const std::string& name) {
  constexpr std::size_t kShownWhole = 60, kKept = 28;
  if (name.size() <= kShownWhole) return name;
  const auto continuation = [&](std::size_t at) { return (name[at] & 0xC0) == 0x80; };
  std::size_t head = kKept, tail = name.size() - kKept;
  while (head > 0 && continuation(head)) --head;
  while (tail < name.size() && continuation(tail)) ++tail;
  return name.substr(0, head) + "..." + name.substr(tail);
}

}  // namespace

std::string ExtractionSummary(const ExtractionReport& report, std::string_view heading) {
  if (report.unwritable.empty()) return {};
  std::string text(heading);
  for (const std::string& line : report.unwritable) {
    // "NAME: reason"; the reason comes from the system and holds no ": ".
    const auto cut = line.rfind(": ");
    text +=
        "\n" +
        (cut == std::string::npos ? line : ShortenedName(line.substr(0, cut)) + line.substr(cut));
  }
  return text;
}

bool FileOperation(std::string_view operation, const fs::path& sourcePath,
                   const fs::path& destination) {
  try {
    std::error_code ec;
    // "link/" would name the link's target; the folder is the path without
    // its trailing separators.
    std::string folder = Utf8Of(sourcePath);
    const auto separator = [](char c) { return c == '/' || (c == '\\' && !FileNamesAreBytes()); };
    while (folder.size() > 1 && separator(folder.back())) folder.pop_back();
    const fs::path source = PathFromUtf8(folder);
    if (!fs::is_directory(fs::symlink_status(source, ec))) return false;
    const std::string word = AsciiUpper(operation);
    if (word == "DELETE") {
      // remove_all removes links themselves and never descends through them.
      fs::remove_all(source, ec);
      return !ec;
    }
    if (destination.empty()) return false;
    const fs::path& target = destination;
    if (word == "COPY") {
      fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
      return !ec;
    }
    if (word == "MOVE" || word == "RENAME") {
      fs::rename(source, target, ec);
      return !ec;
    }
    return false;
  } catch (...) {
    return false;
  }
}

bool DeleteFolder(const fs::path& path) { return FileOperation("DELETE", path, {}); }

}  // namespace ebook
