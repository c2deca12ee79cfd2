#pragma once
// The captions of a search's results as the reader sees them listed: each
// page's title, and where two or more results share a title, the entry name
// beside it, so that the pages can be told apart. Results come one by one
// while the search runs; a second result with a title changes the caption
// of the first one too.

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

 private:
  struct Result {
    std::string title;
    std::string name;
    std::string caption;
  };
  std::vector<Result> results_;
  // Each title listed: the first result that has it, and whether another has it too.
  struct Seen {
    std::size_t first;
    bool repeated;
  };
  std::unordered_map<std::string, Seen> titles_;
};

}  // namespace ebook
