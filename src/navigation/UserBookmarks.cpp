/*
 * Picks the per-user bookmark store at build time: registry string values on Windows, a file store
 * at its default path elsewhere. Callers own the returned store and work through the BookmarkStore
 * interface alone.
 */
#include "navigation/UserBookmarks.h"

#ifdef _WIN32
#include "platform/UserRegistry.h"
#else
#include "navigation/FileBookmarkStore.h"
#endif

namespace ebook {

#ifdef _WIN32

namespace {

// HKEY_CURRENT_USER\Software\ORVELA eBook\<title><number>, value "bookmark"
// and the view's values beside it, all string values.
class RegistryBookmarkStore final : public BookmarkStore {
 public:
  std::string ReadValue(std::string_view title, std::string_view number,
                        std::string_view name) const override {
    return ReadUserRegistryString(BookmarkKeyPath(title, number), name);
  }
  bool WriteValues(std::string_view title, std::string_view number,
                   const StoreValues& values) override {
    const std::vector<std::string> key = BookmarkKeyPath(title, number);
    // Each write stands to the left of the &&, so one failure does not stop the remaining values
    // from being tried. The result is true when all succeeded, and also for an empty list.
    bool written = true;
    for (const auto& [name, value] : values)
      written = WriteUserRegistryString(key, name, value) && written;
    return written;
  }
};

}  // namespace

std::unique_ptr<BookmarkStore> OpenUserBookmarkStore() {
  return std::make_unique<RegistryBookmarkStore>();
}

#else

std::unique_ptr<BookmarkStore> OpenUserBookmarkStore() {
  return std::make_unique<FileBookmarkStore>(FileBookmarkStore::DefaultFile());
}

#endif

}  // namespace ebook
