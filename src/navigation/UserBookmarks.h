#pragma once
// Where this user's bookmarks live: a settings file on Linux, the registry on
// Windows (where books made for Windows already keep them).

#include <memory>

#include "navigation/BookmarkStore.h"

namespace ebook {

std::unique_ptr<BookmarkStore> OpenUserBookmarkStore();

}  // namespace ebook
