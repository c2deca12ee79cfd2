#include "navigation/UserBookmarks.h"

#ifdef _WIN32
#include "platform/UserRegistry.h"
#else
#include "navigation/FileBookmarkStore.h"
#endif

namespace ebook {

#ifdef _WIN32

namespace {

// HKEY_CURRENT_USER\Software\ORVELA eBook\<title><number>, value "bookmark".
class RegistryBookmarkStore final : public BookmarkStore {
 public:
  std::string Read(std::string_view title, std::string_view number) const override {
    return ReadUserRegistryString(BookmarkKeyPath(title, number), kBookmarkValueName);
  }
  bool Write(std::string_view title, std::string_view number, std::string_view address) override {
    return WriteUserRegistryString(BookmarkKeyPath(title, number), kBookmarkValueName, address);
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
