#pragma once
// The bookmarks of all books of one user, in one INI file:
// ${XDG_CONFIG_HOME:-$HOME/.config}/ORVELA eBook/bookmarks.ini, one group per
// book (Software/ORVELA eBook/<title><number>) holding the value "bookmark"
// and the reader's view of the book.
// The file's form is read and edited by BookmarkIni.h.
//
// A save rewrites the file as a new file beside it and renames that over the
// old one, so a crash mid-write leaves the earlier bookmarks whole; a lock
// file keeps two books closing at once from losing each other's save, and
// temporary files an interrupted save left are removed under it.

#include <filesystem>
#include <string>
#include <string_view>

#include "navigation/BookmarkStore.h"

namespace ebook {

class FileBookmarkStore final : public BookmarkStore {
 public:
  explicit FileBookmarkStore(std::filesystem::path file);

  // The per-user file (XDG_CONFIG_HOME when it is an absolute path, else
  // $HOME/.config).
  static std::filesystem::path DefaultFile();

  std::string ReadValue(std::string_view title, std::string_view number,
                        std::string_view name) const override;
  bool WriteValues(std::string_view title, std::string_view number,
                   const StoreValues& values) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace ebook
