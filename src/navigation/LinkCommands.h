#pragma once
// Command links: a navigation whose address holds "#DO#" is not followed but
// run as a command ("#DO#SHOW#Hello world"). Every other navigation goes
// ahead and yields the current page text. The grammar is described in
// LinkCommands.cpp; the window implements LinkCommandHost.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/BookLocation.h"

namespace ebook {

class LinkCommandHost {
 public:
  virtual ~LinkCommandHost() = default;
  virtual void ShowMessage(const std::string& text) = 0;  // "SHOW#", modal
  virtual void Open(const std::string& target) = 0;       // "OPEN#": file or address
  virtual void Exit() = 0;                                // "EXIT#", "QUIT#"
  virtual void ShowSearch() = 0;                          // "FIND#"
  virtual void ShowContents() = 0;                        // "TOC1#"
  virtual void Print() = 0;                               // "PRIN#"
};

// A command link taken apart: the word as written after the marker (five
// characters or fewer, upper case) and the decoded, upper-cased argument.
struct LinkCommand {
  std::string word;
  std::string argument;
};

// The command words the viewer runs, in the order of LinkCommandHost; any
// other word runs nothing. The one list for the viewer and for the tool's
// checks of pages and contents.
const std::vector<std::string_view>& KnownCommandWords();
bool IsKnownCommandWord(std::string_view word);

// The command in `url`, or nullopt when it holds no "#DO#" (in any case).
std::optional<LinkCommand> ParseLinkCommand(std::string_view url);

// The current page text for an ordinary navigation: the page name
// (PageNameFromPath) of the address without its first `cut` characters,
// ASCII letters upper-cased.
std::string PageTextOf(std::string_view url, std::size_t cut);

// True for "scheme:..." (a letter, then letters, digits, "+", "-" or ".").
bool HasScheme(std::string_view target);

// Finds an existing path that equals `path` ignoring the letter case of its
// components; `path` itself when it exists or nothing fits. Relative paths
// resolve against the current folder.
std::string ResolvePathIgnoringCase(const std::string& path);

struct LinkCommandSettings {
  // Where the book's pages are. Command links run only on pages it holds.
  BookLocation location;
  // What "$DRV$" stands for: the volume holding the viewer (VolumeOf).
  std::string viewerVolume;
  // What "$WIN$" stands for (SystemFolder).
  std::string systemFolder;
  // False where the file system finds names in any letter case and with
  // either separator (Windows): a local path is then handed over as written.
  bool caseSensitiveNames = true;
  // Maps an existing-or-not local path to the one to open; defaults to
  // ResolvePathIgnoringCase.
  std::function<std::string(const std::string&)> resolvePath;
};

// The target "OPEN#" hands to the host: "$DRV$" and "$WIN$" substituted; for
// a local path where names have letter case, "\" made "/" and the letter case
// fitted to the file system.
// Addresses with a scheme pass unchanged.
std::string PrepareOpenTarget(std::string_view argument, const LinkCommandSettings& settings);

struct NavigationDecision {
  bool cancel = false;
  // Set for an ordinary navigation: the new current page text.
  std::optional<std::string> currentPageText;
};

class LinkCommands {
 public:
  LinkCommands(LinkCommandHost& host, LinkCommandSettings settings);

  const LinkCommandSettings& settings() const { return settings_; }
  void SetLocation(BookLocation location) { settings_.location = std::move(location); }

  // The before-navigate decision for `url`. `shownAddress` is the address of
  // the page the browser shows now ("" before the first page). A command runs
  // synchronously, before this returns; should its action throw, the window
  // must still cancel the navigation.
  NavigationDecision BeforeNavigate(std::string_view url, std::string_view shownAddress);
  // The page text of an ordinary address: its page part (BookLocation::PageOf)
  // as PageTextOf makes it; an address outside the book is cut by the
  // prefix's length alike.
  std::string PageTextFor(std::string_view url) const;

 private:
  void Run(const LinkCommand& command);

  LinkCommandHost& host_;
  LinkCommandSettings settings_;
};

}  // namespace ebook
