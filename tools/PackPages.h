#pragma once
// The page entries of pack: read from their files as they are deflated, and
// deflated while the pages are checked.

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "SourceFolder.h"
#include "container/ContainerWriter.h"

namespace ebook::tool {

// An entry read from `path` when it is deflated.
PackEntry EntryFromFile(std::string name, const fs::path& path);

// The pages deflated on every core while they are checked, unless one is
// packed with its links rewritten (to a renamed letter-case twin): packing
// then takes little longer than the deflating alone.
class EarlyPages {
 public:
  void Start(const SourceFolder& folder);
  // The pages' entries with their data; none when not started or when a
  // page failed, which packing then meets again and reports as always.
  std::vector<PackEntry> Take();
  ~EarlyPages() { stop_ = true; }  // then waits for the deflating, as deflated_ goes

 private:
  std::atomic<bool> stop_{false};
  std::vector<PackEntry> entries_;
  std::future<std::vector<std::shared_ptr<const std::string>>> deflated_;
};

}  // namespace ebook::tool
