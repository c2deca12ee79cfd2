#pragma once
// The DATA switches by name: the [switches] section an author may write in a
// source folder's settings instead of counting offsets in DATA. `pack` turns
// it into the DATA string (the book holds only DATA); `check` reads it and
// `settings` prints a book's DATA back by these names.
//
//   [switches]
//   back=on          ; each button: on '1', off '0'
//   frame=sizeable   ; see NamedSwitches() for every name and value
//
// A DATA line beside [switches] is the start: each key written replaces its
// switch. Without DATA, a key left out takes the value `init` drafts. Names
// and values compare without regard to ASCII letter case; of several
// [switches] sections the last counts, of a key written twice the last line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

struct SwitchChoice {
  std::string_view name;
  char character;
};

struct NamedSwitch {
  std::string_view name;
  std::size_t offset;
  std::vector<SwitchChoice> choices;
  // The choice any other character, or an absent switch, means to the viewer.
  std::string_view otherwise;
  std::string_view drafted;  // the choice `init` writes
  std::string_view comment;  // one line for the drafted settings
};

inline constexpr char kSwitchesSection[] = "switches";

const std::vector<NamedSwitch>& NamedSwitches();
// The switch called `name` (any letter case), or nullptr.
const NamedSwitch* FindNamedSwitch(std::string_view name);
// The choice called `name`, or nullptr.
const SwitchChoice* FindChoice(const NamedSwitch& s, std::string_view name);
// The choice `data` makes of switch `s`, as the viewer reads it.
std::string_view ChoiceIn(const NamedSwitch& s, std::string_view data);
// "on, off" / "none, single, ...": the valid values, for messages.
std::string ChoiceNames(const NamedSwitch& s);
std::string SwitchNames();

// One key line of the last [switches] section, 1-based line of the text.
struct SwitchLine {
  std::size_t line = 0;
  std::string key, value;
  bool hasValue = false;  // false for a line without '='
};

struct SwitchesReading {
  bool present = false;  // the text has a [switches] section
  std::vector<SwitchLine> lines;
  std::string data;  // the DATA string they make, with the text's DATA as start
  struct Problem {
    std::size_t line;
    std::string message;  // what is wrong and the valid names
  };
  std::vector<Problem> problems;  // unknown names or values, DATA disagreeing
};

SwitchesReading ReadSwitches(std::string_view settingsText);

// The settings text a book holds: without [switches], and with the DATA
// line they make. Unchanged when there is no [switches] section.
std::string SettingsTextForBook(std::string_view settingsText);

// The drafted DATA string (every switch at the value `init` writes).
std::string DraftedData();

}  // namespace ebook
