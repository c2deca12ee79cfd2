#pragma once
// The bookmarks of books on Windows, where books made for Windows have always
// kept them: HKEY_CURRENT_USER\Software\ORVELA eBook\<title><number>, value
// "bookmark" (REG_SZ). Key names and the value are read as a book's text
// (UTF-8 when valid, else windows-1252) and stored as Unicode, as the
// system's own "A" functions would on a Western code page, so bookmarks that
// an earlier viewer saved are found and kept.

#include "navigation/BookmarkStore.h"

namespace ebook {

class RegistryBookmarkStore final : public BookmarkStore {
 public:
  std::string Read(std::string_view title, std::string_view number) const override;
  bool Write(std::string_view title, std::string_view number, std::string_view address) override;
};

}  // namespace ebook
