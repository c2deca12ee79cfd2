#include "PackPages.h"

#include <exception>
#include <system_error>

#include "common/FileIo.h"

namespace ebook::tool {

PackEntry EntryFromFile(std::string name, const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return PackEntry(std::move(name), std::function<std::string()>([path] {
                     return ReadRegularFile(path, MaxSourceFileBytes());
                   }),
                   ec ? 0 : static_cast<std::uint64_t>(size));
}

void EarlyPages::Start(const SourceFolder& folder) {
  if (!folder.renamedTwins.empty()) return;
  // Even the entries are made there: a manual's thousands of sizes take a while.
  deflated_ = std::async(std::launch::async, [this, pages = folder.pages] {
    for (const SourceFile& page : pages) entries_.push_back(EntryFromFile(page.entry, page.path));
    return DeflateEntries(entries_, &stop_);
  });
}

std::vector<PackEntry> EarlyPages::Take() {
  if (!deflated_.valid()) return {};
  std::vector<std::shared_ptr<const std::string>> data;
  try {
    data = deflated_.get();
  } catch (const std::exception&) {
    return {};
  }
  for (std::size_t i = 0; i < data.size(); ++i) entries_[i].deflated = std::move(data[i]);
  return std::move(entries_);
}

}  // namespace ebook::tool
