#include "platform/ChildProgram.h"

namespace ebook {

// Watching a program is not built for Windows yet: Start says so, and
// `ebook-tool preview` tells the author.
struct ChildProgram::State {};

ChildProgram::ChildProgram() : state_(std::make_unique<State>()) {}
ChildProgram::~ChildProgram() = default;

bool ChildProgram::Start(const std::filesystem::path&, const std::vector<std::string>&,
                         const Environment&) {
  return false;
}

std::vector<std::string> ChildProgram::TakeLines(int) { return {}; }

std::optional<int> ChildProgram::Ended() { return std::nullopt; }

int ChildProgram::End() { return 0; }

}  // namespace ebook
