#pragma once
// What the scan of a source folder does with a symbolic link. A link to a
// file or folder inside the folder is read through. One leading out is
// copied into the book when every user may read what it leads to and it
// lies outside the packing user's home (Debian links its manuals' scripts
// and fonts to /usr/share/javascript and /usr/share/fonts), up to
// kDefaultLinkBytes in all; any readable one with --copy-links; none with
// --no-copy-links. A link to the whole file system, to a folder that holds
// the source folder, and a link to a folder inside a linked folder are
// refused.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "SourceFolder.h"

namespace ebook::tool {

inline constexpr std::uint64_t kDefaultLinkBytes = 100ull << 20;

class LinkFollower {
 public:
  // `add` packs one file: its path on disk and its path in the folder.
  using AddFile = std::function<void(const fs::path& path, const std::string& relative)>;
  LinkFollower(const fs::path& realRoot, const ScanOptions& options, SourceFolder& folder,
               Findings& findings, AddFile add);

  // Handles the link at `path` (`relative` in the folder): packs what it
  // leads to through `add`, or says why not.
  void Follow(const fs::path& path, const std::string& relative);

  // One note of what was copied from outside the folder.
  void Summarise() const;

 private:
  bool MayCopy(const fs::path& target, const std::string& relative, std::uint64_t bytes);
  void AddFolder(const fs::path& target, const std::string& relative, bool outside);

  fs::path realRoot_, home_;
  const ScanOptions& options_;
  SourceFolder& folder_;
  Findings& findings_;
  AddFile add_;
  std::uint64_t copied_ = 0;
  std::size_t links_ = 0;
};

}  // namespace ebook::tool
