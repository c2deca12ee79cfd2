// ebook-tool settings BOOK: prints every book setting as SECTION.KEY=VALUE, in
// the order the viewer reads them.

#include <iostream>
#include <string>

#include "ToolSupport.h"
#include "container/BookImage.h"
#include "container/Inflate.h"
#include "settings/BookSettings.h"
#include "settings/NamedSwitches.h"

namespace ebook::tool {

int CmdSettings(const Args& args) {
  if (args.size() != 1) return Usage("settings BOOK");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  std::string text;
  try {
    image.GetEntry(kSettingsEntry, text);
  } catch (const InflateError& e) {
    return FailWith("settings entry " + std::string(kSettingsEntry) + " in " + args[0] +
                        " is damaged: " + e.Reason(),
                    e);
  }
  // Printed by the viewer's own reading, so the lines are what it reads, in
  // its order.
  for (const std::string& line : ReadSettingsLines(text)) std::cout << line << "\n";
  // DATA again, by the names a source's [switches] section uses.
  const std::string data = ReadBookSettings(text).data;
  for (const NamedSwitch& named : NamedSwitches())
    std::cout << "switches." << named.name << "=" << ChoiceIn(named, data) << "\n";
  return kOk;
}

}  // namespace ebook::tool
