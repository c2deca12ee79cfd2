/*
 * Reads and saves a book's bookmark under its title and number; both functions must use the same
 * pair, or a saved address would not be found again.
 */
#include "viewer/ui/BookBookmark.h"

#include <stdexcept>

#include "navigation/BookmarkStore.h"
#include "settings/BookSettings.h"

namespace ebook {

std::string ReadBookBookmark(BookmarkStore& store, const BookSettings& settings) {
  return store.Read(settings.title, settings.number);
}

void SaveBookBookmark(BookmarkStore& store, const BookSettings& settings,
                      const std::string& address) {
  // Turns the store's false result into an exception.
  if (!store.Write(settings.title, settings.number, address))
    throw std::runtime_error("The bookmark could not be saved");
}

}  // namespace ebook
