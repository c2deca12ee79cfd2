#pragma once
// Colour texts of the book settings ([cTool] "bgColor" and "txColor").
//
// A colour text is a colour name (clBlack, clBtnFace, ... compared without
// regard to ASCII letter case) or an integer in the settings' integer syntax.
// The value is 0x00BBGGRR (red in the low byte), 0xFF000000 plus a system
// colour number, or one of the two special values clNone and clDefault.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ebook {

// A text that should have been an integer but is not. The message is
// "'<text>' is not a valid integer value".
class IntegerSyntaxError : public std::runtime_error {
 public:
  explicit IntegerSyntaxError(std::string_view text);
};

inline constexpr std::int32_t kNoColour = 0x1FFFFFFF;
inline constexpr std::int32_t kDefaultColour = 0x20000000;

// The colour value of `text`; throws IntegerSyntaxError when it is neither a colour
// name nor an integer.
std::int32_t ColourFromText(std::string_view text);

// Every colour name, in the list's order (for messages that name one).
std::vector<std::string> ColourNames();

// Whether `colour` stands for a system colour (0xFF000000 plus its number).
constexpr bool IsSystemColour(std::int32_t colour) {
  return (static_cast<std::uint32_t>(colour) & 0xFF000000u) == 0xFF000000u;
}
// The system colour number of such a value (its low byte, e.g. 15 for clBtnFace).
constexpr int SystemColourNumber(std::int32_t colour) {
  return static_cast<int>(static_cast<std::uint32_t>(colour) & 0xFFu);
}

// The red, green and blue parts of a plain 0x00BBGGRR value.
constexpr int ColourRed(std::int32_t colour) { return colour & 0xFF; }
constexpr int ColourGreen(std::int32_t colour) { return (colour >> 8) & 0xFF; }
constexpr int ColourBlue(std::int32_t colour) { return (colour >> 16) & 0xFF; }

}  // namespace ebook
