#pragma once
// A program this one runs and watches: started with a few environment
// variables of its own, its standard output read line by line as it comes,
// asked to end when it is no longer wanted. Used by `ebook-tool preview`.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ebook {

class ChildProgram {
 public:
  using Environment = std::vector<std::pair<std::string, std::string>>;
  ChildProgram();
  ~ChildProgram();  // ends the program if it still runs
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Starts `program` with `arguments` (UTF-8) and `environment` set on top
  // of this program's; false when it could not be started (or this system
  // cannot watch programs).
  bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const Environment& environment);
  // The whole lines it has written since the last call, without line ends;
  // waits up to `milliseconds` for the first.
  std::vector<std::string> TakeLines(int milliseconds);
  // Its exit status once it has ended (128 + the signal's number when one
  // ended it; 0 when the system reaped it unseen); nullopt while it runs or
  // before Start.
  std::optional<int> Ended();
  // Asks it to end, waits for it (killing it after a few seconds) and
  // returns its exit status.
  int End();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ebook
