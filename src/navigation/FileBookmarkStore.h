#pragma once
// The bookmarks of all books of one user, in one INI file:
// ${XDG_CONFIG_HOME:-$HOME/.config}/ORVELA eBook/bookmarks.ini, one group per
// book (Software/ORVELA eBook/<title><number>) holding the value "bookmark".
//
// The file is the INI form wxFileConfig wrote, read and edited here line by
// line: "[group]" lines (a "\" escapes the character after it), "key=value"
// lines (a value in double quotes keeps blanks at its ends; "\\", "\"", "\n",
// "\r" and "\t" are escapes), comments after ";" or "#". A value is kept byte
// for byte (no variables are expanded), and a save changes only the book's
// own line: every other line, damaged or not, stays exactly as it was.
//
// A save rewrites the file as a new file beside it and renames that over the
// old one, so a crash mid-write leaves the earlier bookmarks whole; a lock
// file keeps two books closing at once from losing each other's save, and
// temporary files an interrupted save left are removed under it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "navigation/BookmarkStore.h"

namespace ebook {

// The value `key` of the group `group` ("/"-separated, with or without a
// leading "/") in INI `text`; the last such line counts. nullopt when absent.
std::optional<std::string> ReadIniValue(std::string_view text, std::string_view group,
                                        std::string_view key);
// `text` with `key` of `group` set to `value`: the line that ReadIniValue
// would read is replaced, else the line is added to the group's last
// section, else a new section is added at the end. Nothing else changes.
std::string WriteIniValue(std::string_view text, std::string_view group, std::string_view key,
                          std::string_view value);

class FileBookmarkStore final : public BookmarkStore {
 public:
  explicit FileBookmarkStore(std::filesystem::path file);

  // The per-user file (XDG_CONFIG_HOME when it is an absolute path, else
  // $HOME/.config).
  static std::filesystem::path DefaultFile();

  std::string Read(std::string_view title, std::string_view number) const override;
  bool Write(std::string_view title, std::string_view number, std::string_view address) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace ebook
