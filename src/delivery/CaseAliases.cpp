/*
 * Lets references whose letter case differs from the real file names work on a case-sensitive file
 * system, by adding symbolic links beside the real files. References found in a page or style
 * sheet are resolved to slash-separated paths inside the folder, and each path is then walked
 * level by level, linking the levels that are spelled differently. Directory listings are cached
 * between walks and leave out symbolic links, so links made on the way do not make them stale. One
 * running count of links serves the public passes, which return how far it rose.
 */
#include "delivery/CaseAliases.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/AsciiText.h"
#include "common/LetterCase.h"
#include "common/OrderedWork.h"
#include "common/PercentDecode.h"
#include "common/Utf8Path.h"
#include "container/BookImage.h"
#include "html/HtmlPage.h"

namespace ebook {

namespace fs = std::filesystem;

namespace {

// The colon counts only when the text before it has the form of a scheme: "mailto:x" has one,
// "a/b:c" does not because of the slash. A drive path such as "C:\x" also passes as having one,
// and so is not resolved.
bool HasScheme(std::string_view ref) {
  const auto colon = ref.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = ref[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
      return false;
  }
  return true;
}

bool IsAliasedFile(const fs::path& path) {
  const std::string ext = AsciiLower(Utf8Of(path.extension()));
  return ext == ".htm" || ext == ".html" || ext == ".css";
}

}  // namespace

std::vector<std::string> FindReferences(std::string_view text, bool html) {
  std::vector<std::string> out;
  for (PageReference& r : html ? ReadHtmlPage(text).references : ReadStyleSheet(text))
    out.push_back(std::move(r.address));
  return out;
}

// Returns the path from the folder's top, or an empty string for a reference that names no file in
// it. From "text/ch1", "../Img/A.GIF#x" loses "#x", then ".." drops "ch1", giving
// "text/Img/A.GIF".
std::string ResolveReference(std::string_view reference, std::string_view fromFolder) {
  std::string_view ref = TrimControl(reference);
  const auto cut = ref.find_first_of("?#");
  if (cut != std::string_view::npos) ref = ref.substr(0, cut);
  if (ref.empty() || HasScheme(ref)) return {};
  // Decoding comes after the cut at "?" or "#", so an escaped "%23" stays part of the file name.
  std::string decoded = PercentDecode(ref);
  for (char& c : decoded)
    if (c == '\\') c = '/';
  if (decoded.empty() || decoded.front() == '/' || decoded.find('\0') != std::string::npos)
    return {};

  std::vector<std::string> levels;
  auto push = [&levels](std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
      auto end = path.find('/', start);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view level = path.substr(start, end - start);
      if (level == "..") {
        // Climbing above the top fails the whole reference instead of stopping there, so no result
        // leads outside the folder.
        if (levels.empty()) return false;
        levels.pop_back();
      } else if (!level.empty() && level != ".") {
        levels.emplace_back(level);
      }
      start = end + 1;
    }
    return true;
  };
  if (!push(fromFolder) || !push(decoded) || levels.empty()) return {};
  std::string out;
  for (const auto& level : levels) {
    if (!out.empty()) out += '/';
    out += level;
  }
  return out;
}

CaseAliaser::CaseAliaser(fs::path folder) : folder_(std::move(folder)) {}

// Maps each folded name to its real spelling. The directory is read once per aliaser, so real
// files added later are not seen.
const std::map<std::string, std::string>& CaseAliaser::Listing(const fs::path& dir) {
  auto found = listings_.find(dir);
  if (found != listings_.end()) return found->second;
  auto& listing = listings_[dir];
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    if (it->is_symlink(linkError)) continue;
    const std::string name = Utf8Of(it->path().filename());
    const std::string key = FoldedNameKey(name);
    auto [slot, added] = listing.emplace(key, name);
    // Two real names with the same key leave no single choice; the emptied value makes Ensure
    // refuse that name.
    if (!added && slot->second != name) slot->second.clear();
  }
  return listing;
}

// With "img/A.GIF" on disk, "IMG/a.gif" first gets a link IMG to img, then a.gif to A.GIF inside
// it. Links already made stay when a later level fails.
bool CaseAliaser::Ensure(std::string_view relative) {
  fs::path current = folder_;
  std::size_t start = 0;
  while (start < relative.size()) {
    auto end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string level(relative.substr(start, end - start));
    start = end + 1;
    if (level.empty() || level == "." || level == "..") return false;
    const fs::path next = current / PathFromUtf8(level);
    std::error_code ec;
    // The status is that of the link itself, so an existing link counts as present even if its
    // target is gone.
    if (fs::symlink_status(next, ec).type() != fs::file_type::not_found && !ec) {
      current = next;
      continue;
    }
    const auto& listing = Listing(current);
    const auto match = listing.find(FoldedNameKey(level));
    if (match == listing.end() || match->second.empty()) return false;
    // The target is a bare name, which the system resolves against the link's own directory.
    fs::create_symlink(PathFromUtf8(match->second), next, ec);
    // Another aliaser of the folder (the window's worker, the pane as pages
    // ask) may have made the same link meanwhile: the level is there.
    if (ec && ec != std::errc::file_exists) return false;
    if (!ec) ++linksMade_;
    current = next;
  }
  return true;
}

std::size_t CaseAliaser::AliasLowerCase() {
  const std::size_t before = linksMade_;
  std::vector<fs::path> folders{folder_};
  while (!folders.empty()) {
    const fs::path dir = std::move(folders.back());
    folders.pop_back();
    // Names are gathered before any link is made, so the directory does not change while it is
    // being read.
    std::map<std::string, std::vector<std::string>> byLower;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (it->is_symlink(typeError)) continue;
      const std::string name = Utf8Of(it->path().filename());
      if (it->is_directory(typeError)) folders.push_back(it->path());
      byLower[LowerName(name)].push_back(name);
    }
    for (const auto& [lower, names] : byLower) {
      // Names that share a lower-case form get no link, and neither does one already in lower
      // case.
      if (names.size() != 1 || names.front() == lower) continue;
      std::error_code linkError;
      fs::create_symlink(PathFromUtf8(names.front()), dir / PathFromUtf8(lower), linkError);
      if (!linkError) ++linksMade_;
    }
  }
  return linksMade_ - before;
}

// Runs on several threads at once in AliasAllReferences, so it must leave the listings and the
// count alone. An unreadable file yields no targets.
std::vector<std::string> CaseAliaser::TargetsIn(const fs::path& file) const {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool html = AsciiLower(Utf8Of(file.extension())) != ".css";
  const std::string from = GenericUtf8Of(file.parent_path().lexically_relative(folder_));
  std::vector<std::string> targets;
  for (const auto& ref : FindReferences(text, html)) {
    std::string target = ResolveReference(ref, from == "." ? "" : from);
    if (!target.empty()) targets.push_back(std::move(target));
  }
  return targets;
}

// Style sheets are followed one step only, which also stops sheets that import each other from
// recursing endlessly. Ensure comes first because the sheet may open under the written spelling
// only once its links exist.
void CaseAliaser::AliasReferencesIn(const fs::path& file, bool withStyleSheets) {
  for (const auto& target : TargetsIn(file)) {
    if (!Ensure(target)) continue;
    if (withStyleSheets && AsciiLower(Utf8Of(PathFromUtf8(target).extension())) == ".css")
      AliasReferencesIn(folder_ / PathFromUtf8(target), false);
  }
}

std::size_t CaseAliaser::AliasReferencesOf(std::string_view relative) {
  const std::size_t before = linksMade_;
  const fs::path file = folder_ / PathFromUtf8(relative);
  if (IsAliasedFile(file)) AliasReferencesIn(file, true);
  return linksMade_ - before;
}

std::size_t CaseAliaser::AliasAllReferences(const std::atomic<bool>* stop,
                                            const std::function<void()>& onWorkerStart) {
  const std::size_t before = linksMade_;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    // The link test is separate because is_regular_file follows links; without it a linked page
    // would be read twice.
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && IsAliasedFile(it->path()))
      files.push_back(it->path());
  }
  // Reading and parsing the pages is the cost: they are read on every core,
  // while the links are made here in the folder's order, as one thread would.
  OrderedOptions options;
  options.cancel = stop;
  RunOrdered<std::vector<std::string>>(
      files.size(), options,
      [&] {
        if (onWorkerStart) onWorkerStart();
        return [&](std::size_t i) { return TargetsIn(files[i]); };
      },
      [&](std::size_t, std::vector<std::string>&& targets) {
        // Ensure changes the cache and the count without a lock, so it belongs in this step, not
        // in the workers. Style sheets need no following here, being in the file list themselves.
        for (const auto& target : targets) Ensure(target);
        return true;
      });
  return linksMade_ - before;
}

}  // namespace ebook
