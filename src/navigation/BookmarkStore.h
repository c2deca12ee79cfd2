#pragma once
// The per-user, per-book bookmark: the address of the page last shown, kept
// under the key path Software / ORVELA eBook / <title><number>, value
// "bookmark". A "\" inside title or number makes deeper levels, as registry
// key paths do; empty levels (from "\\" or a "\" at either end) are dropped,
// so title "" and number "" name the "ORVELA eBook" level itself. Every level
// is only a name: "." and ".." mean nothing special.
//
// The same key keeps the reader's view of the book beside the bookmark (the
// zoom, the window's place and size, the side panel's width; see
// viewer/ReadingView.h): more named string values of that key.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ebook {

inline constexpr char kBookmarkValueName[] = "bookmark";

// The levels of the bookmark's key, outermost first: "Software",
// "ORVELA eBook", then the non-empty pieces of title + number split at "\".
std::vector<std::string> BookmarkKeyPath(std::string_view title, std::string_view number);

// One level as a name that a "/"-separated config store keeps verbatim: bytes
// outside letters, digits and " -_.,()+!~" become %XX, and so do "%", a blank
// at either end and the first "." of a name made only of dots.
std::string EscapeStoreName(std::string_view name);

// The key path as one absolute "/"-separated group path of escaped levels,
// e.g. "/Software/ORVELA eBook/Alpha42".
std::string BookmarkGroupPath(std::string_view title, std::string_view number);

// Named values of one book's key, set together.
using StoreValues = std::vector<std::pair<std::string, std::string>>;

class BookmarkStore {
 public:
  virtual ~BookmarkStore() = default;
  // The value `name` of the book's key, "" when the key or the value is
  // missing.
  virtual std::string ReadValue(std::string_view title, std::string_view number,
                                std::string_view name) const = 0;
  // Sets `values` in the book's key in one save, creating the key when
  // missing; the key's other values stay. False when the store could not be
  // written.
  virtual bool WriteValues(std::string_view title, std::string_view number,
                           const StoreValues& values) = 0;

  // The stored address, "" when the key or the value is missing.
  std::string Read(std::string_view title, std::string_view number) const {
    return ReadValue(title, number, kBookmarkValueName);
  }
  // Stores `address`; false when the store could not be written.
  bool Write(std::string_view title, std::string_view number, std::string_view address) {
    return WriteValues(title, number, {{kBookmarkValueName, std::string(address)}});
  }
};

// A store in memory (tests, and a build without a per-user store).
class MemoryBookmarkStore final : public BookmarkStore {
 public:
  std::string ReadValue(std::string_view title, std::string_view number,
                        std::string_view name) const override;
  bool WriteValues(std::string_view title, std::string_view number,
                   const StoreValues& values) override;

  // By key path followed by the value's name.
  const std::map<std::vector<std::string>, std::string>& values() const { return values_; }

 private:
  std::map<std::vector<std::string>, std::string> values_;
};

}  // namespace ebook
