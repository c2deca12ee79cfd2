#include "delivery/BookLocation.h"

#include <utility>
#include <vector>

#include "common/AsciiText.h"
#include "common/PercentDecode.h"
#include "delivery/PageRequest.h"

namespace ebook {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsDigits(std::string_view text) {
  return !text.empty() && text.size() <= 5 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The last path level of a folder path that ends in its separator.
std::string LastLevel(std::string_view folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
  std::size_t start = folder.size();
  while (start > 0 && !IsSeparator(folder[start - 1])) --start;
  return std::string(folder.substr(start));
}

// `page` (a page name with any "?query" or "#anchor") as a path that stays
// in the folder, read as an address's path is read: empty and "." levels
// go, ".." goes back one level but never above the folder. `backslash`: "\\"
// separates levels too (a Windows folder).
std::string WithinFolder(std::string_view page, bool backslash) {
  const std::size_t cut = page.find_first_of("?#");
  const std::string_view path = page.substr(0, cut);
  std::vector<std::string_view> levels;
  bool changed = false;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/' && !(backslash && path[at] == '\\')) continue;
    const std::string_view level = path.substr(start, at - start);
    start = at + 1;
    if (level == "..") {
      if (!levels.empty()) levels.pop_back();
      changed = true;
    } else if (!level.empty() && level != ".") {
      levels.push_back(level);
    } else if (at < path.size() || level == ".") {
      changed = true;  // an empty level or "."; a closing separator is kept
    }
  }
  // A plain name stays as written, separators and all.
  if (!changed) return std::string(page);
  std::string out;
  for (const std::string_view level : levels) {
    if (!out.empty()) out += '/';
    out += level;
  }
  // A name that ended in a separator names a folder, and still does.
  if (!out.empty() && !path.empty() && (path.back() == '/' || (backslash && path.back() == '\\')))
    out += '/';
  if (cut != std::string_view::npos) out += page.substr(cut);
  return out;
}

}  // namespace

BookLocation::BookLocation(DeliveryMode mode, std::string prefix, PaneForm paneForm)
    : mode_(mode), prefix_(std::move(prefix)), paneForm_(std::move(paneForm)) {
  panePrefix_ = PaneAddressOf(prefix_);
  if (mode_ == DeliveryMode::kFolder) folderName_ = LastLevel(prefix_);
}

BookLocation BookLocation::Protocol(std::string prefix, PaneForm paneForm) {
  return BookLocation(DeliveryMode::kProtocol, std::move(prefix), std::move(paneForm));
}

BookLocation BookLocation::Folder(std::string folder, PaneForm paneForm) {
  return BookLocation(DeliveryMode::kFolder, std::move(folder), std::move(paneForm));
}

std::string BookLocation::AddressOf(std::string_view page) const {
  // A name such as "../../etc/passwd" or "/etc/passwd" (a hostile first
  // argument) names a page of the folder all the same, as it would in a
  // book address, and so never a file outside it.
  if (IsFolder() && !prefix_.empty()) return prefix_ + WithinFolder(page, prefix_.back() == '\\');
  return prefix_ + std::string(page);
}

std::string BookLocation::PaneAddressOf(const std::string& address) const {
  return paneForm_ ? paneForm_(address) : address;
}

std::optional<std::string> BookLocation::PageOf(std::string_view paneAddress) const {
  if (prefix_.empty()) return std::nullopt;
  if (!panePrefix_.empty() && paneAddress.starts_with(panePrefix_))
    return std::string(paneAddress.substr(panePrefix_.size()));
  if (paneAddress.starts_with(prefix_)) return std::string(paneAddress.substr(prefix_.size()));
  if (!IsFolder()) return std::nullopt;
  // Another spelling of a path into the folder: found by the folder's name,
  // which is this run's own.
  const std::size_t rest = AfterFolderName(paneAddress);
  if (rest == std::string_view::npos) return std::nullopt;
  return std::string(paneAddress.substr(rest));
}

bool BookLocation::Holds(std::string_view paneAddress) const {
  return !panePrefix_.empty() && (paneAddress.starts_with(panePrefix_) ||
                                  PercentDecode(paneAddress).starts_with(panePrefix_));
}

std::string BookLocation::WithoutPageFolder(std::string_view text) const {
  const std::size_t rest = IsFolder() ? AfterFolderName(text) : std::string_view::npos;
  return std::string(rest == std::string_view::npos ? text : text.substr(rest));
}

std::size_t BookLocation::AfterFolderName(std::string_view text) const {
  const std::size_t size = folderName_.size();
  if (size == 0) return std::string_view::npos;
  for (std::size_t at = 0; at + size < text.size(); ++at) {
    if (at > 0 && !IsSeparator(text[at - 1])) continue;
    if (IsSeparator(text[at + size]) && EqualsIgnoringAsciiCase(text.substr(at, size), folderName_))
      return at + size + 1;
  }
  return std::string_view::npos;
}

std::string BookLocation::StoredAddressHere(std::string_view stored) const {
  if (!IsFolder() || empty() || !IsBookAddress(stored)) return std::string(stored);
  const std::string_view page = stored.substr(kBookPrefix.size());
  // The folder holds files by their names, so the path is decoded; a
  // "?query" or "#anchor" stays as the page had it.
  const std::size_t cut = page.find_first_of("?#");
  std::string path = PercentDecode(page.substr(0, cut));
  if (path.find('\0') != std::string::npos) return std::string(stored);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (cut != std::string_view::npos) path += page.substr(cut);
  return AddressOf(path);
}

bool BookLocation::IsPageFolderName(std::string_view name) {
  if (!name.starts_with("TMP")) return false;
  name.remove_prefix(3);
  const std::size_t dash = name.find('-');
  return dash != std::string_view::npos && IsDigits(name.substr(0, dash)) &&
         IsDigits(name.substr(dash + 1));
}

std::size_t BookLocation::PageFolderEnd(std::string_view path) {
  for (std::size_t slash = path.find_first_of("/\\"); slash != std::string_view::npos;
       slash = path.find_first_of("/\\", slash + 1)) {
    const std::size_t start = slash + 1;
    const std::size_t end = path.find_first_of("/\\", start);
    if (end != std::string_view::npos && IsPageFolderName(path.substr(start, end - start)))
      return end;
  }
  return std::string_view::npos;
}

}  // namespace ebook
