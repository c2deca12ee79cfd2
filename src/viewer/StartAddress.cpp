#include "viewer/StartAddress.h"

#include <cstddef>

#include "common/PercentDecode.h"

namespace ebook {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A Windows path from its drive: "C:\..." or "C:/...".
bool IsDrivePath(std::string_view path) {
  return path.size() > 2 &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':' && IsSeparator(path[2]);
}

}  // namespace

StartPage ChooseStartPage(const StartAddressInput& in) {
  StartPage page;
  page.address = in.location.AddressOf(in.home);
  if (in.bookmarkSetting && !in.storedBookmark.empty()) page.address = in.storedBookmark;
  if (!in.argument.empty() && in.argument != kRestartArgument) {
    page.address = in.location.AddressOf(in.argument);
  }
  page.firstContentsNode = in.contentsOrder && in.hasContents;
  return page;
}

std::string BookmarkAddressOf(std::string_view address) {
  for (std::size_t at = address.find('#'); at != std::string_view::npos;
       at = address.find('#', at + 1)) {
    if (StartsWithNoCase(address.substr(at), "#do#")) return std::string(address.substr(0, at));
  }
  return std::string(address);
}

std::string MendStoredBookmark(std::string_view bookmark, const BookLocation& location,
                               const std::function<bool(const std::string&)>& folderExists) {
  std::string path;
  if (StartsWithNoCase(bookmark, "file://")) {
    std::string_view rest = bookmark.substr(7);
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    // The path part holds the file's bytes percent-encoded; a "?query" or
    // "#fragment" stays as it is, as in any page address.
    const std::size_t cut = rest.find_first_of("?#");
    path = PercentDecode(rest.substr(0, cut));
    if (cut != std::string_view::npos) path += rest.substr(cut);
    // The WebBrowser control reports a Windows file as "file:///C:/..." (Wine
    // as "file://C:\...").
    if (path.starts_with('/') && IsDrivePath(std::string_view(path).substr(1))) path.erase(0, 1);
  } else {
    path = bookmark;
  }
  // Only local absolute paths can name a page folder; a NUL cannot be part of one.
  if (!(path.starts_with('/') || IsDrivePath(path)) || path.find('\0') != std::string::npos) {
    return std::string(bookmark);
  }
  const std::size_t end = BookLocation::PageFolderEnd(path);
  if (end == std::string::npos) return std::string(bookmark);
  const std::string oldFolder = path.substr(0, end);
  if (oldFolder + path[end] == location.prefix() || folderExists(oldFolder))
    return std::string(bookmark);
  return location.AddressOf(std::string_view(path).substr(end + 1));
}

}  // namespace ebook
