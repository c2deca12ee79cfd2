/*
 * Decides what becomes of a symbolic link found in a source folder and hands the files behind it
 * to the caller's callback. Follow resolves the link, refuses targets that cannot be packed, asks
 * MayCopy about those outside the root, then passes on one file or walks a folder with AddFolder.
 * The byte and link totals run on from call to call, so one object serves a whole scan and
 * Summarise comes after the last Follow.
 */
#include "SourceLinks.h"

#include <cstdlib>
#include <system_error>

#include "common/AsciiText.h"
#include "common/Utf8Path.h"

namespace ebook::tool {

namespace {

// Compares path text only, so both paths must already be canonical. For the folder /a/b, /a/b/c
// gives "c" and is inside, while /a/x gives "../x" and is not.
bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

// Tests the permission bits for others: a file of mode 0644 passes, 0640 does not, and a folder of
// 0754 fails because others cannot enter it. A failed status reports unknown permissions with
// every bit set, hence the test of ec.
bool EveryoneReads(const fs::path& path, bool folder) {
  std::error_code ec;
  const fs::perms p = fs::status(path, ec).permissions();
  return !ec && (p & fs::perms::others_read) != fs::perms::none &&
         (!folder || (p & fs::perms::others_exec) != fs::perms::none);
}

// The bytes of the regular files below `folder`, not through links.
std::uint64_t BytesBelow(const fs::path& folder) {
  std::uint64_t bytes = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) bytes += it->file_size(ec);
  return bytes;
}

}  // namespace

LinkFollower::LinkFollower(const fs::path& realRoot, const ScanOptions& options,
                           SourceFolder& folder, Findings& findings, AddFile add)
    : realRoot_(realRoot),
      options_(options),
      folder_(folder),
      findings_(findings),
      add_(std::move(add)) {
  std::error_code ec;
  // Resolved because link targets are compared in canonical form. With HOME unset or empty, home_
  // stays empty and MayCopy skips its home rule.
  if (const char* home = std::getenv("HOME"); home && *home) home_ = fs::weakly_canonical(home, ec);
}

void LinkFollower::Follow(const fs::path& path, const std::string& rel) {
  std::error_code ec;
  const fs::path target = fs::canonical(path, ec);
  if (ec == std::errc::too_many_symbolic_link_levels) {
    findings_.Warning(rel, 0, "a link that leads round in a circle of links; left out");
    return;
  }
  if (ec) {
    findings_.Error(rel, 0, "a link to nothing; remove it or make it point to a file");
    return;
  }
  const bool folder = fs::is_directory(target, ec);
  const bool outside = !IsInside(target, realRoot_) && target != realRoot_;
  if (folder && options_.outsideLinks == LinkCopy::kNone) {
    findings_.Warning(rel, 0, "a link to a folder; pack does not follow it (--no-copy-links)");
    return;
  }
  // With the source folder at /a/book, links to / and /a are refused, as walking them would pack
  // the book into itself. A link to /a/book/img passes.
  if (folder &&
      (target == target.root_path() || IsInside(realRoot_, target) || target == realRoot_)) {
    findings_.Warning(rel, 0,
                      "a link to " + Utf8Of(target) +
                          (target == target.root_path() ? ", the whole file system"
                                                        : ", a folder that holds the source "
                                                          "folder (a cycle)") +
                          "; left out");
    return;
  }
  if (!folder && !fs::is_regular_file(target, ec)) {
    findings_.Warning(rel, 0, "a link to something that is not a file (a device?); left out");
    return;
  }
  // A folder is weighed by the sum of its files, so the limit takes or refuses it as a whole.
  if (outside && !MayCopy(target, rel, folder ? BytesBelow(target) : fs::file_size(target, ec)))
    return;
  if (folder)
    AddFolder(target, rel, outside);
  else
    add_(target, rel);
}

bool LinkFollower::MayCopy(const fs::path& target, const std::string& rel, std::uint64_t bytes) {
  const std::string what = "a link to " + Utf8Of(target) + ", outside the source folder";
  if (options_.outsideLinks == LinkCopy::kNone) {
    findings_.Warning(rel, 0,
                      what +
                          ": left out of the book; copy the file in, or pack with "
                          "--copy-links to copy it");
    folder_.leftOut.insert(AsciiUpper(rel));
    return false;
  }
  std::string why;
  if (options_.outsideLinks == LinkCopy::kReadable) {
    // --copy-links: whatever the packing user may read
  } else if (!EveryoneReads(target, fs::is_directory(target))) {
    why = "not every user may read it";
  } else if (!home_.empty() && (IsInside(target, home_) || target == home_)) {
    why = "it lies in your home folder";
  } else if (copied_ + bytes > kDefaultLinkBytes) {
    why = "it would take the files copied from outside past 100 MiB";
  }
  if (!why.empty()) {
    findings_.Warning(rel, 0,
                      what + ": left out of the book, as " + why +
                          "; copy it in, or pack with --copy-links to copy it");
    folder_.leftOut.insert(AsciiUpper(rel));
    return false;
  }
  // Only accepted links count. By default, with 90 MiB copied, a 15 MiB target is refused but a
  // later one of 10 MiB still fits.
  copied_ += bytes;
  ++links_;
  findings_.Note(rel, 0, what + ": copied into the book");
  return true;
}

void LinkFollower::AddFolder(const fs::path& target, const std::string& rel, bool outside) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(target, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = Utf8Of(it->path().filename());
    const std::string inner = rel + "/" + GenericUtf8Of(it->path().lexically_relative(target));
    if (name.front() == '.') {
      // Without this the walk would go on into a folder such as .git and pack the files in it.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    const fs::file_status status = it->symlink_status(ec);
    // The iterator does not enter linked folders by default, which keeps the walk finite when one
    // points back up; here the omission is reported.
    if (fs::is_symlink(status) && fs::is_directory(it->path(), ec)) {
      findings_.Warning(inner, 0, "a link to a folder inside a linked folder; left out");
    } else if (fs::is_regular_file(it->path(), ec)) {
      // MayCopy saw only the top folder's permissions, so each file is tested here.
      if (outside && options_.outsideLinks == LinkCopy::kDefault &&
          !EveryoneReads(it->path(), false)) {
        findings_.Warning(inner, 0, "not every user may read it; left out");
        continue;
      }
      add_(it->path(), inner);
    }
  }
}

// A single link already has its note from MayCopy. Sizes round up: 1500 bytes show as 2 kB.
void LinkFollower::Summarise() const {
  if (links_ > 1)
    findings_.Note("", 0,
                   std::to_string(links_) + " links outside the source folder copied into the " +
                       "book, " + std::to_string((copied_ + 999) / 1000) + " kB" +
                       (options_.outsideLinks == LinkCopy::kDefault
                            ? " (by default up to 100 MiB; --no-copy-links leaves them out)"
                            : ""));
}

}  // namespace ebook::tool
