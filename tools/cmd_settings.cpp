// ebook-tool settings BOOK: prints every book setting as SECTION.KEY=VALUE, in
// the order the viewer reads them.

#include <iostream>
#include <string>

#include "ToolSupport.h"
#include "container/Inflate.h"
#include "settings/BookSettings.h"
#include "settings/NamedSwitches.h"

namespace ebook::tool {

int CmdSettings(const Args& args) {
  if (args.size() != 1) return Usage("settings BOOK");
  BookImage image;
  if (!OpenBook(args[0], image)) return kNoInput;
  BookSettings s;
  try {
    s = ReadBookSettings(image);
  } catch (const InflateError& e) {
    return FailWith("settings entry " + std::string(kSettingsEntry) + " in " + args[0] +
                        " is damaged: " + e.what(),
                    e);
  }

  std::ostream& out = std::cout;
  out << "cSettings.DATA=" << s.data << "\n";
  out << "cSettings.home=" << s.home << "\n";
  if (s.AutoAdvance()) out << "cNav.interval=" << s.interval << "\n";
  out << "cEve.start=" << s.startMessage << "\n";
  out << "cEve.close=" << s.closeMessage << "\n";
  out << "cEve.width=" << s.width << "\n";
  out << "cEve.height=" << s.height << "\n";
  out << "cEve.bookmark=" << (s.bookmark ? 1 : 0) << "\n";
  out << "cEve.keepwindow=" << (s.keepWindow ? 1 : 0) << "\n";
  out << "cInfo.title=" << s.title << "\n";
  out << "cInfo.enumber=" << s.number << "\n";
  out << "cInfo.author=" << s.author << "\n";
  out << "cInfo.email=" << s.email << "\n";
  out << "cInfo.web=" << s.web << "\n";
  out << "cInfo.about=" << s.about << "\n";
  out << "cTool.logoURL=" << s.logoURL << "\n";
  out << "cTool.bgColor=" << s.toolbarBackColour << "\n";
  out << "cTool.txColor=" << s.toolbarTextColour << "\n";
  out << "cTool.buttonheight=" << s.buttonHeight << "\n";
  out << "cTool.buttonwidth=" << s.buttonWidth << "\n";
  for (std::size_t i = 0; i < s.buttonLabels.size(); ++i) {
    out << "cTool.BL" << i + 1 << "=" << s.buttonLabels[i] << "\n";
  }
  for (std::size_t i = 0; i < s.searchTexts.size(); ++i) {
    out << "search." << i + 1 << "=" << s.searchTexts[i] << "\n";
  }
  out << "PFiles.UseTOC=" << (s.contentsEnabled ? 1 : 0) << "\n";
  out << "PFiles.UseTOCauto=" << (s.contentsOpenAtStart ? 1 : 0) << "\n";
  // DATA again, by the names a source's [switches] section uses.
  for (const NamedSwitch& named : NamedSwitches())
    out << "switches." << named.name << "=" << ChoiceIn(named, s.data) << "\n";
  return kOk;
}

}  // namespace ebook::tool
