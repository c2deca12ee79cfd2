#pragma once
// DATA strings for test books, built from named switches.

#include <map>
#include <string>

#include "settings/DataSwitch.h"

namespace ebook::test {

using SwitchSet = std::map<DataSwitch, char>;

// A DATA string of `length` switches, all `rest` except those given (those
// beyond `length` are left out).
inline std::string Switches(const SwitchSet& set, char rest = '0',
                            std::size_t length = kDataSwitchCount) {
  std::string data(length, rest);
  for (const auto& [which, value] : set) {
    if (SwitchOffset(which) < length) data[SwitchOffset(which)] = value;
  }
  return data;
}

// Every toolbar button's switch, at `value`.
inline SwitchSet AllButtons(char value = '1') {
  SwitchSet set;
  for (int number = 1; number <= 10; ++number) set[ToolbarButtonSwitch(number)] = value;
  return set;
}

}  // namespace ebook::test
