/*
 * Converts a colour text to a 32-bit value by searching a fixed table of names first and trying
 * the settings' integer syntax second. ColourNames lists the same table, so the names it returns
 * are the ones the conversion accepts.
 */
#include "settings/ColourText.h"

#include <algorithm>
#include <array>

#include "common/AsciiText.h"
#include "settings/IniText.h"

namespace ebook {
namespace {

struct NamedColour {
  std::string_view name;
  std::uint32_t value;
};

// Unsigned because 0xFF000000 does not fit a signed 32-bit integer.
constexpr std::uint32_t kSys = 0xFF000000u;

// The size must equal the number of rows. Too many rows do not compile; too few leave rows with an
// empty name, which an empty text would match as colour 0. Red is the low byte, hence clRed is
// 0x0000FF.
constexpr std::array<NamedColour, 52> kColourNames{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", kSys + 0},
    {"clBackground", kSys + 1},
    {"clActiveCaption", kSys + 2},
    {"clInactiveCaption", kSys + 3},
    {"clMenu", kSys + 4},
    {"clWindow", kSys + 5},
    {"clWindowFrame", kSys + 6},
    {"clMenuText", kSys + 7},
    {"clWindowText", kSys + 8},
    {"clCaptionText", kSys + 9},
    {"clActiveBorder", kSys + 10},
    {"clInactiveBorder", kSys + 11},
    {"clAppWorkSpace", kSys + 12},
    {"clHighlight", kSys + 13},
    {"clHighlightText", kSys + 14},
    {"clBtnFace", kSys + 15},
    {"clBtnShadow", kSys + 16},
    {"clGrayText", kSys + 17},
    {"clBtnText", kSys + 18},
    {"clInactiveCaptionText", kSys + 19},
    {"clBtnHighlight", kSys + 20},
    {"cl3DDkShadow", kSys + 21},
    {"cl3DLight", kSys + 22},
    {"clInfoText", kSys + 23},
    {"clInfoBk", kSys + 24},
    {"clHotLight", kSys + 26},
    {"clGradientActiveCaption", kSys + 27},
    {"clGradientInactiveCaption", kSys + 28},
    {"clMenuHighlight", kSys + 29},
    {"clMenuBar", kSys + 30},
}};

}  // namespace

IntegerSyntaxError::IntegerSyntaxError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid integer value") {}

std::vector<std::string> ColourNames() {
  std::vector<std::string> names;
  for (const NamedColour& c : kColourNames) names.emplace_back(c.name);
  return names;
}

std::int32_t ColourFromText(std::string_view text) {
  for (const NamedColour& c : kColourNames) {
    // The cast keeps the bits, so system colours come out negative: clBtnFace, 0xFF00000F, becomes
    // -16777201.
    if (EqualsIgnoringAsciiCase(c.name, text)) return static_cast<std::int32_t>(c.value);
  }
  // No range check follows: "$FF0000" gives the value of clBlue, and any other 32-bit integer is
  // returned as it stands.
  if (const auto value = ParseInteger(text)) return *value;
  throw IntegerSyntaxError(text);
}

}  // namespace ebook
