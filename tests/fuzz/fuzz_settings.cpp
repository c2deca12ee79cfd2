// Settings texts come from strangers' books: reading them, and converting the
// colour texts they hold, must end in a value or the conversion error. The
// switches by name of a source's settings turn into a text without them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/BookSettings.h"
#include "settings/ColourText.h"
#include "settings/NamedSwitches.h"
#include "viewer/ToolbarLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ebook::BookSettings s = ebook::ReadBookSettings(text);
  for (const std::string_view colour :
       {std::string_view(s.toolbarBackColour), std::string_view(s.toolbarTextColour)}) {
    try {
      (void)ebook::ColourFromText(colour);
    } catch (const ebook::IntegerSyntaxError&) {
    }
  }
  (void)s.TimerPeriodMs();
  (void)ebook::LayOutToolbar(s, s.buttonWidth, s.buttonHeight);
  // What pack makes of a source's [switches]: a book text without them.
  const std::string book = ebook::SettingsTextForBook(text);
  if (ebook::SettingsTextForBook(book) != book) __builtin_trap();
  (void)ebook::ReadSwitches(text);
  return 0;
}
