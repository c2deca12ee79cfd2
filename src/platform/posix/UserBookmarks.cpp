/*
 * Keeps the user's bookmarks in a FileBookmarkStore on its default file.
 */
#include "platform/UserBookmarks.h"

#include "navigation/FileBookmarkStore.h"

namespace ebook {

std::unique_ptr<BookmarkStore> OpenUserBookmarkStore() {
  return std::make_unique<FileBookmarkStore>(FileBookmarkStore::DefaultFile());
}

}  // namespace ebook
