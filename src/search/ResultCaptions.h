#pragma once
// The captions of a search's results as the reader sees them listed: each
// page's title, and where two or more results share a title, the entry name
// beside it, so that the pages can be told apart. Results come one by one
// while the search runs; a second result with a title changes the caption
// of the first one too.
//
// Where every result's title carries the manual's name after or before a
// separator ("Lenses — Lighthouse Manual 1.2", "Manual: Lenses") or in
// closing parentheses, and the titles are not all one, the captions leave
// that part out; Title() keeps the whole title.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ebook {

class ResultCaptions {
 public:
  // Adds the next result (its title and entry name in UTF-8); returns the
  // positions whose caption is new or changed, in order.
  std::vector<std::size_t> Add(std::string_view title, std::string_view name);
  const std::string& Caption(std::size_t index) const { return results_[index].caption; }
  // The title a result was added with.
  const std::string& Title(std::size_t index) const { return results_[index].title; }
  std::size_t size() const { return results_.size(); }
  void Clear();

  // "Title (NAME)", the title cut to kRepeatedTitleChars characters so that
  // the name stays in sight in a narrow list.
  static std::string WithName(std::string_view title, std::string_view name);
  static constexpr std::size_t kRepeatedTitleChars = 24;

  // A part a title may share with the others: its text, separator
  // included, and whether it ends the title (else it begins it).
  struct Affix {
    std::string text;
    bool suffix = true;
    bool operator==(const Affix&) const = default;
  };
  // The parts of `title` that may be a manual's name.
  static std::vector<Affix> AffixesOf(std::string_view title);

 private:
  struct Result {
    std::string title;
    std::string name;
    std::string caption;
  };
  std::string CaptionOf(const Result& r) const;

  std::vector<Result> results_;
  // Each title listed: the first result that has it, and whether another has it too.
  struct Seen {
    std::size_t first;
    bool repeated;
  };
  std::unordered_map<std::string, Seen> titles_;
  // The parts every title so far shares, and the one the captions leave out.
  std::vector<Affix> shared_;
  Affix dropped_;
};

}  // namespace ebook
