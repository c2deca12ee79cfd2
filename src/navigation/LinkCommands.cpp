// Command link grammar, inside the full address the browser reports:
//
//   ... "#DO#" word argument
//
// The marker is the first "#DO#" in the address, found in any letter case.
// The word is the five characters after it ("SHOW#", "OPEN#", "EXIT#",
// "QUIT#", "FIND#", "TOC1#", "PRIN#"), compared in upper case; the argument
// is the rest of the address with every percent escape decoded (the engine
// encodes blanks, quotes and every non-ASCII character), so it is the
// author's text, then ASCII letters upper-cased. An unknown or short word
// runs nothing; a command link never goes ahead either way.
//
// For "OPEN#", "$DRV$" stands for the volume holding the viewer (its drive on
// Windows, its mount point elsewhere) and "$WIN$" for the Windows folder (""
// elsewhere). Where file names have letter case, a local path then gets "/"
// separators and is fitted to the file system's letter case, since the
// argument arrives upper-cased.
//
// Pages outside the book (web pages a book links to) may not run commands:
// they could otherwise open programs or close the viewer.

#include "navigation/LinkCommands.h"

#include <algorithm>
#include <system_error>

#include "common/AsciiText.h"
#include "common/DisplayText.h"
#include "common/Occurrences.h"
#include "common/PercentDecode.h"
#include "common/Utf8Path.h"
#include "container/BookImage.h"
#include "delivery/PageName.h"
#include "platform/Folders.h"

namespace ebook {

namespace {

constexpr std::string_view kMarker = "#DO#";
constexpr std::size_t kWordLength = 5;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace {

// The command table: each word with what it does. A word added here is run
// by the viewer and accepted by the tool's checks alike.
struct CommandRow {
  std::string_view word;
  void (*run)(LinkCommandHost& host, const LinkCommand& command,
              const LinkCommandSettings& settings);
};

const CommandRow kCommands[] = {
    {"SHOW#", [](LinkCommandHost& host, const LinkCommand& c,
                 const LinkCommandSettings&) { host.ShowMessage(BoundForDisplay(c.argument)); }},
    {"OPEN#",
     [](LinkCommandHost& host, const LinkCommand& c, const LinkCommandSettings& settings) {
       const std::string target = PrepareOpenTarget(c.argument, settings);
       if (!target.empty()) host.Open(target);
     }},
    {"EXIT#",
     [](LinkCommandHost& host, const LinkCommand&, const LinkCommandSettings&) { host.Exit(); }},
    {"QUIT#",
     [](LinkCommandHost& host, const LinkCommand&, const LinkCommandSettings&) { host.Exit(); }},
    {"FIND#", [](LinkCommandHost& host, const LinkCommand&,
                 const LinkCommandSettings&) { host.ShowSearch(); }},
    {"TOC1#", [](LinkCommandHost& host, const LinkCommand&,
                 const LinkCommandSettings&) { host.ShowContents(); }},
    {"PRIN#",
     [](LinkCommandHost& host, const LinkCommand&, const LinkCommandSettings&) { host.Print(); }},
};

}  // namespace

const std::vector<std::string_view>& KnownCommandWords() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> w;
    for (const CommandRow& row : kCommands) w.push_back(row.word);
    return w;
  }();
  return words;
}

bool IsKnownCommandWord(std::string_view word) {
  const auto& words = KnownCommandWords();
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::optional<LinkCommand> ParseLinkCommand(std::string_view url) {
  const std::size_t marker = AsciiUpper(url).find(kMarker);
  if (marker == std::string::npos) return std::nullopt;
  const std::size_t wordStart = marker + kMarker.size();
  const std::size_t argumentStart = std::min(wordStart + kWordLength, url.size());
  LinkCommand command;
  command.word = AsciiUpper(url.substr(wordStart, kWordLength));
  command.argument = AsciiUpper(PercentDecode(url.substr(argumentStart)));
  return command;
}

std::string PageTextOf(std::string_view url, std::size_t cut) {
  if (url.size() <= cut) return {};
  return AsciiUpper(PageNameFromPath(url.substr(cut)));
}

bool HasScheme(std::string_view target) {
  const std::size_t colon = target.find(':');
  // One letter and a colon is a drive path from a book made for Windows.
  if (colon == std::string_view::npos || colon < 2 || !IsAsciiLetter(target[0])) return false;
  return std::all_of(target.begin() + 1, target.begin() + colon, [](char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
  });
}

std::string ResolvePathIgnoringCase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path wanted = PathFromUtf8(path);
  if (path.empty() || fs::exists(wanted, ec)) return path;
  fs::path current = wanted.root_path();
  for (const fs::path& part : wanted.relative_path()) {
    if (part.empty()) continue;
    const fs::path exact = current / part;
    if (part == "." || part == ".." || fs::exists(exact, ec)) {
      current = exact;
      continue;
    }
    const std::string key = AsciiUpper(Utf8Of(part));
    std::string match;
    const fs::path folder = current.empty() ? fs::path(".") : current;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = Utf8Of(it->path().filename());
      // Of several spellings, the same one every time.
      if (AsciiUpper(name) == key && (match.empty() || name < match)) match = std::move(name);
    }
    if (match.empty()) return path;
    current /= PathFromUtf8(match);
  }
  return Utf8Of(current);
}

std::string PrepareOpenTarget(std::string_view argument, const LinkCommandSettings& settings) {
  std::string target = ReplaceAll(std::string(argument), "$DRV$", settings.viewerVolume);
  target = ReplaceAll(std::move(target), "$WIN$", settings.systemFolder);
  if (target.empty() || HasScheme(target) || !settings.caseSensitiveNames) return target;
  std::replace(target.begin(), target.end(), '\\', '/');
  return settings.resolvePath ? settings.resolvePath(target) : ResolvePathIgnoringCase(target);
}

LinkCommands::LinkCommands(LinkCommandHost& host, LinkCommandSettings settings)
    : host_(host), settings_(std::move(settings)) {}

NavigationDecision LinkCommands::BeforeNavigate(std::string_view url,
                                                std::string_view shownAddress) {
  NavigationDecision decision;
  const std::optional<LinkCommand> command = ParseLinkCommand(url);
  if (!command) {
    decision.currentPageText = PageTextFor(url);
    return decision;
  }
  decision.cancel = true;
  const BookLocation& book = settings_.location;
  // The command link itself must lie in the book too: a foreign frame inside
  // a book page navigates to its own address, not the book's.
  const bool fromBook = (shownAddress.empty() || book.Holds(shownAddress)) && book.Holds(url);
  if (fromBook) Run(*command);
  return decision;
}

std::string LinkCommands::PageTextFor(std::string_view url) const {
  if (const auto page = settings_.location.PageOf(url)) return PageTextOf(*page, 0);
  return PageTextOf(url, settings_.location.prefix().size());
}

void LinkCommands::Run(const LinkCommand& command) {
  for (const CommandRow& row : kCommands)
    if (row.word == command.word) return row.run(host_, command, settings_);
}

}  // namespace ebook
