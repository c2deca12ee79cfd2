#pragma once
// Which page the main window opens first.
//
// In order, each rule replacing the one before: the home page's address; the
// stored bookmark, whole, when the bookmark setting is on and it is not empty;
// the address of the first command-line argument when that is neither empty
// nor exactly "deltemp" (the restart word after a self-replacement). In contents-order mode the
// address is still worked out, but the window opens the first contents node instead, as long as
// there is one: a book without contents opens the address.

#include <functional>
#include <string>
#include <string_view>

#include "delivery/BookLocation.h"
#include "viewer/Handoff.h"

namespace ebook {

inline constexpr const char* kRestartArgument = kHandoffWord;

struct StartAddressInput {
  BookLocation location;
  std::string_view home;
  bool bookmarkSetting = false;
  std::string_view storedBookmark;
  std::string_view argument;  // the first command-line argument, "" when none
  bool contentsOrder = false;
  bool hasContents = true;  // the contents tree has at least one node
};

struct StartPage {
  std::string address;
  // Open the first contents node instead of `address`.
  bool firstContentsNode = false;
};

StartPage ChooseStartPage(const StartAddressInput& in);

// The address to keep as the bookmark for the page shown at `address`: the
// address itself, cut before a "#DO#" command (any letter case) should one
// have become part of it, so that the next start never runs a command.
std::string BookmarkAddressOf(std::string_view address);

// A folder-mode bookmark names a file in the page folder of the run that saved
// it, and that folder is deleted at closing. When `bookmark` points into a page
// folder ("TMP<n>-<n>/" as a path component, in a plain path or a file://
// address; on Windows also from a drive, with "\" or "/") that is not this
// run's and no longer exists, the result is
// the address in `location` of the page part after the old folder's name. The
// path of a file:// address is percent-decoded (page-folder addresses are
// plain paths); its "?query" or "#fragment" is kept as written. Any other
// bookmark comes back unchanged.
// `folderExists` is asked about the old folder's path (no trailing "/").
std::string MendStoredBookmark(std::string_view bookmark, const BookLocation& location,
                               const std::function<bool(const std::string&)>& folderExists);

}  // namespace ebook
