#include "search/ResultCaptions.h"

#include <algorithm>

namespace ebook {

namespace {

// What generators put between a page's own title and the manual's name.
constexpr std::string_view kSeparators[] = {" \xE2\x80\x94 ", " \xE2\x80\x93 ", " - ", " | ", ": ",
                                            " :: ",           " \xC2\xBB "};

constexpr std::size_t kLongestTitleWithName = 1024;
constexpr std::size_t kMostSeparators = 8;

bool Carries(std::string_view title, const ResultCaptions::Affix& a) {
  return title.size() > a.text.size() &&
         (a.suffix ? title.ends_with(a.text) : title.starts_with(a.text));
}

}  // namespace

std::vector<ResultCaptions::Affix> ResultCaptions::AffixesOf(std::string_view title) {
  std::vector<Affix> out;
  // A page's title comes from a stranger: a long one, or one of many
  // separators, costs no more than a short one.
  if (title.size() > kLongestTitleWithName) return out;
  for (const std::string_view sep : kSeparators) {
    std::size_t found = 0;
    for (auto at = title.find(sep); at != std::string_view::npos && found++ < kMostSeparators;
         at = title.find(sep, at + 1)) {
      if (at > 0) out.push_back({std::string(title.substr(at)), true});
      if (at + sep.size() < title.size())
        out.push_back({std::string(title.substr(0, at + sep.size())), false});
    }
  }
  // "Types (Some Manual)": the parentheses that close it.
  if (title.size() > 3 && title.back() == ')') {
    std::size_t depth = 0, at = title.size();
    while (at-- > 0) {
      depth += title[at] == ')' ? 1 : 0;
      if (title[at] == '(' && --depth == 0) break;
    }
    if (at != std::string_view::npos && at > 1 && title[at - 1] == ' ')
      out.push_back({std::string(title.substr(at - 1)), true});
  }
  return out;
}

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

std::string ResultCaptions::CaptionOf(const Result& r) const {
  std::string_view title = r.title;
  if (!dropped_.text.empty() && Carries(title, dropped_)) {
    if (dropped_.suffix)
      title.remove_suffix(dropped_.text.size());
    else
      title.remove_prefix(dropped_.text.size());
  }
  const auto seen = titles_.find(r.title);
  const bool repeated = seen != titles_.end() && seen->second.repeated;
  return repeated ? WithName(title, r.name) : std::string(title);
}

std::vector<std::size_t> ResultCaptions::Add(std::string_view title, std::string_view name) {
  const std::size_t index = results_.size();
  std::vector<std::size_t> changed;
  const auto [seen, isNew] = titles_.try_emplace(std::string(title), Seen{index, false});
  // The parts all titles share: the first title's, kept while each new one
  // carries them too.
  if (index == 0) {
    shared_ = AffixesOf(title);
  } else if (isNew) {
    std::erase_if(shared_, [&](const Affix& a) { return !Carries(title, a); });
  }
  // The longest shared part, once the titles are not all one.
  Affix dropped;
  if (titles_.size() > 1)
    for (const Affix& a : shared_)
      if (a.text.size() > dropped.text.size() ||
          (a.text.size() == dropped.text.size() && a.suffix && !dropped.suffix))
        dropped = a;
  results_.push_back({std::string(title), std::string(name), std::string()});
  if (!isNew && !seen->second.repeated) {
    // The first result with this title gets its name now.
    seen->second.repeated = true;
    changed.push_back(seen->second.first);
  }
  changed.push_back(index);
  if (!(dropped == dropped_)) {
    dropped_ = std::move(dropped);
    changed.clear();
    for (std::size_t i = 0; i <= index; ++i) changed.push_back(i);
  }
  for (const std::size_t i : changed) results_[i].caption = CaptionOf(results_[i]);
  return changed;
}

void ResultCaptions::Clear() {
  results_.clear();
  titles_.clear();
  shared_.clear();
  dropped_ = {};
}

}  // namespace ebook
