#pragma once
// The book's bookmark: the address of the last page read, kept per book
// (title and number) in the reader's bookmark store.

#include <string>

namespace ebook {

class BookmarkStore;
struct BookSettings;

// The stored address, or "" when there is none.
std::string ReadBookBookmark(BookmarkStore& store, const BookSettings& settings);
// Stores `address`; throws when the store cannot keep it.
void SaveBookBookmark(BookmarkStore& store, const BookSettings& settings,
                      const std::string& address);

}  // namespace ebook
