#pragma once
// Writing and checking book containers (the authoring side).
//
// A reader finds an entry by the first occurrence of its start key and of its
// end key, and walks entries by every start marker. So a writer must make sure
// that: (1) each start key first occurs at its own entry, (2) each end key
// first occurs at its own entry's end, (3) the start marker occurs nowhere but
// at entry starts, (4) each name occurs once, (5) names are upper case, hold no
// 0xB6 and neither begin nor end with a character at or below the space.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "container/BookImage.h"

namespace ebook {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackEntry {
  PackEntry() = default;
  PackEntry(std::string entryName, std::string entryContent)
      : name(std::move(entryName)), content(std::move(entryContent)) {}
  PackEntry(std::string entryName, std::function<std::string()> reader,
            std::uint64_t expectedSize = 0)
      : name(std::move(entryName)), load(std::move(reader)), sizeHint(expectedSize) {}

  std::string name;
  std::string content;
  // When set, gives the content instead of `content`, read each time the entry
  // is compressed: a large book's sources are then never all in memory.
  std::function<std::string()> load;
  // About how large `load`'s content is: the largest entries are compressed
  // first, so that none of them is left running alone at the end.
  std::uint64_t sizeHint = 0;
  // The content deflated ahead by DeflateEntries, taken as it is in place of
  // deflating it with the first setting again.
  std::shared_ptr<const std::string> deflated;
};

// Told after each entry is compressed for the first time.
using PackProgress = std::function<void(std::size_t done, std::size_t total)>;

// What is wrong with a name, or empty when it is a valid entry name.
std::string EntryNameProblem(std::string_view name);

// The program bytes followed by the entries, ordered and compressed so that
// every guarantee holds (stored data is compressed again with other settings
// where a marker or end key occurs in it by chance). Throws PackError with a
// message naming the entry when that cannot be done.
std::string BuildBookImage(std::string_view programBytes, std::vector<PackEntry> entries,
                           const PackProgress& progress = {});

// Each entry's content deflated as BuildBookImage first tries it, on every
// core, in the order of `entries`; an entry with `deflated` already is left
// empty, and so is every entry not done when `cancel` is seen. A packer
// deflates its pages this way while it checks them.
std::vector<std::shared_ptr<const std::string>> DeflateEntries(
    const std::vector<PackEntry>& entries, const std::atomic<bool>* cancel = nullptr);

struct ContainerProblem {
  std::string entry;  // empty for problems of the image as a whole
  std::string what;
};

// Checks the five guarantees and the readability of every entry.
std::vector<ContainerProblem> VerifyContainer(const BookImage& image);

}  // namespace ebook
