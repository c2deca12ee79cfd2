/*
 * Captions search results by title alone while a title is unique, and by title and entry name once
 * it repeats. Add returns the indexes whose captions it set, so that a display can refresh just
 * those.
 */
#include "search/ResultCaptions.h"

namespace ebook {

std::string ResultCaptions::WithName(std::string_view title, std::string_view name) {
  // Counts characters, not bytes, so the cut never splits a UTF-8 sequence.
  std::size_t end = 0;
  std::size_t characters = 0;
  while (end < title.size() && characters < kRepeatedTitleChars) {
    ++end;
    while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) ++end;
    ++characters;
  }
  std::string caption(title.substr(0, end));
  if (end < title.size()) caption += "\xE2\x80\xA6";  // an ellipsis
  caption += " (";
  caption += name;
  caption += ')';
  return caption;
}

std::vector<std::size_t> ResultCaptions::Add(std::string_view title, std::string_view name) {
  const std::size_t index = results_.size();
  std::vector<std::size_t> changed;
  // An existing title keeps its record, so `first` still points at its earliest result.
  const auto [seen, isNew] = titles_.try_emplace(std::string(title), Seen{index, false});
  if (!isNew && !seen->second.repeated) {
    // The first result with this title gets its name now.
    seen->second.repeated = true;
    Result& first = results_[seen->second.first];
    first.caption = WithName(first.title, first.name);
    changed.push_back(seen->second.first);
  }
  // A third result with the same title changes only its own caption.
  const std::string caption = isNew ? std::string(title) : WithName(title, name);
  results_.push_back({std::string(title), std::string(name), caption});
  changed.push_back(index);
  return changed;
}

void ResultCaptions::Clear() {
  results_.clear();
  titles_.clear();
}

}  // namespace ebook
