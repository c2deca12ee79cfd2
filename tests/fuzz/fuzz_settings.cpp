// Settings texts come from strangers' books: reading them, and converting the
// colour texts they hold, must end in a value or the conversion error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/BookSettings.h"
#include "settings/ColourText.h"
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
  return 0;
}
