/*
 * Fills a BookSettings from a book's settings text and decodes the switches of its DATA string.
 * ReadSettingsFrom holds the one sequence of reads, and the reader passed to it decides the
 * outcome: plain values, values noted as lines, or just the keys asked for. The public functions
 * therefore agree on the keys and their order. The frame, start state and timer accessors work
 * afterwards on the stored fields, without going back to the text.
 */
#include "settings/BookSettings.h"

#include <limits>

#include "container/BookImage.h"
#include "settings/IniText.h"

namespace ebook {

// The bounds check makes a short DATA string legal. With 20 characters, the frame at offset 28
// gives '\0', which Switch matches to nothing because it refuses '\0' as a wanted character.
char BookSettings::SwitchAt(DataSwitch which) const {
  const std::size_t at = SwitchOffset(which);
  return at < data.size() ? data[at] : '\0';
}

// An absent switch and a character outside '0' to '4' both end in Default, so a short DATA string
// does not turn the window borderless.
BookSettings::Frame BookSettings::FrameKind() const {
  switch (SwitchAt(DataSwitch::Frame)) {
    case '0':
      return Frame::Borderless;
    case '1':
      return Frame::Fixed;
    case '2':
      return Frame::Sizeable;
    case '3':
      return Frame::ToolWindow;
    case '4':
      return Frame::SizeableToolWindow;
    default:
      return Frame::Default;
  }
}

// The '3' that the named switch table uses for "system" has no case here; it reaches SystemPlaced
// through the default, just as an absent switch does.
BookSettings::StartState BookSettings::WindowStartState() const {
  switch (SwitchAt(DataSwitch::StartState)) {
    case '0':
      return StartState::Centred;
    case '1':
      return StartState::Minimised;
    case '2':
      return StartState::Maximised;
    default:
      return StartState::SystemPlaced;
  }
}

std::int32_t BookSettings::TimerPeriodMs() const {
  if (!AutoAdvance() || interval <= 0) return 0;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Tested by division before multiplying, since signed overflow is undefined. The limit is
  // 2147483: that interval gives 2147483000 ms, while 2147484 is capped at 2147483647.
  if (interval > kMax / 1000) return kMax;
  return interval * 1000;
}

namespace {

// [cText]: each text the viewer draws, in the book's language.
template <typename Ini>
void ReadTexts(const Ini& ini, ViewerTexts& t) {
  const struct {
    const char* key;
    std::string* text;
  } texts[] = {
      {"contents", &t.contents},   {"search", &t.search},
      {"found", &t.found},         {"index", &t.index},
      {"filter", &t.filter},       {"contentsfilter", &t.contentsfilter},
      {"missing", &t.missing},     {"leftout", &t.leftout},
      {"find", &t.find},           {"findwhat", &t.findwhat},
      {"wholeword", &t.wholeword}, {"matchcase", &t.matchcase},
      {"direction", &t.direction}, {"up", &t.up},
      {"down", &t.down},           {"findnext", &t.findnext},
      {"cancel", &t.cancel},       {"preview", &t.preview},
      {"print", &t.print},         {"close", &t.close},
  };
  // The current text is its own fallback, so a missing key keeps the default from ViewerTexts,
  // while a key present with an empty value replaces it with "".
  for (const auto& [key, text] : texts) *text = ini.ReadString("cText", key, *text);
}

// The one list of what the viewer reads: ReadBookSettings reads an IniText
// through it, BookSettingsKeys and ReadSettingsLines recorders.
template <typename Ini>
BookSettings ReadSettingsFrom(const Ini& ini) {
  BookSettings s;

  // DATA has to be read before the interval: AutoAdvance looks into s.data, and on a still empty
  // string it would be false and the interval would never be read.
  s.data = ini.ReadString("cSettings", "DATA", "");
  s.home = ini.ReadString("cSettings", "home", "");
  if (s.AutoAdvance()) s.interval = ini.ReadInteger("cNav", "interval", 0);

  s.startMessage = ini.ReadString("cEve", "start", "");
  s.closeMessage = ini.ReadString("cEve", "close", "");
  // Passing the member's initial value as fallback keeps the default in the header alone; a
  // missing width stays 640.
  s.width = ini.ReadInteger("cEve", "width", s.width);
  s.height = ini.ReadInteger("cEve", "height", s.height);
  s.bookmark = ini.ReadBool("cEve", "bookmark", false);
  s.keepWindow = ini.ReadBool("cEve", "keepwindow", false);

  // Values come trimmed from the INI rules, so the title needs no further trim.
  s.title = ini.ReadString("cInfo", "title", kDefaultTitle);
  s.number = ini.ReadString("cInfo", "enumber", "");
  s.author = ini.ReadString("cInfo", "author", "");
  s.email = ini.ReadString("cInfo", "email", "");
  s.web = ini.ReadString("cInfo", "web", "");
  s.about = ini.ReadString("cInfo", "about", "");

  s.logoURL = ini.ReadString("cTool", "logoURL", "");
  s.toolbarBackColour = ini.ReadString("cTool", "bgColor", "");
  s.toolbarTextColour = ini.ReadString("cTool", "txColor", "");
  s.buttonHeight = ini.ReadInteger("cTool", "buttonheight", s.buttonHeight);
  s.buttonWidth = ini.ReadInteger("cTool", "buttonwidth", s.buttonWidth);
  // Keys count from 1 and the array from 0: index 0 reads "BL1" and index 9 reads "BL10".
  for (std::size_t i = 0; i < s.buttonLabels.size(); ++i) {
    s.buttonLabels[i] = ini.ReadString("cTool", "BL" + std::to_string(i + 1), "");
  }

  for (std::size_t i = 0; i < s.searchTexts.size(); ++i) {
    s.searchTexts[i] = ini.ReadString("search", std::to_string(i + 1), s.searchTexts[i]);
  }
  // Exactly 1 turns this on. A rank of 2 gives false here, whereas ReadBool would take it as true.
  s.searchRanked = ini.ReadInteger("search", "rank", 0) == 1;

  s.contentsOpenAtStart = ini.ReadBool("PFiles", "UseTOCauto", false);
  s.contentsEnabled = ini.ReadBool("PFiles", "UseTOC", false);
  ReadTexts(ini, s.texts);
  return s;
}

// Notes every key asked for; DATA reads as all switches on, so that keys read
// only under a switch are asked for too.
struct KeyRecorder {
  std::vector<SettingsKey>* keys;
  void Note(std::string_view section, std::string_view key) const {
    keys->push_back({std::string(section), std::string(key)});
  }
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const {
    Note(section, key);
    // 64 characters cover all the switch offsets, the highest being 33. AutoAdvance thus finds '1'
    // at offset 26, and "interval" is recorded too.
    return key == "DATA" ? std::string(64, '1') : std::string(fallback);
  }
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const {
    Note(section, key);
    return fallback;
  }
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    Note(section, key);
    return fallback;
  }
};

// Reads an IniText and notes each value read as "SECTION.KEY=VALUE".
struct ValueRecorder {
  // Held by reference, so the IniText must outlive the recorder.
  const IniText& ini;
  std::vector<std::string>* lines;
  void Note(std::string_view section, std::string_view key, std::string_view value) const {
    lines->push_back(std::string(section) + "." + std::string(key) + "=" + std::string(value));
  }
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const {
    // The note is taken after the fallback is applied, so a missing key is listed with its
    // default, such as "cEve.width=640".
    std::string value = ini.ReadString(section, key, fallback);
    Note(section, key, value);
    return value;
  }
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const {
    const std::int32_t value = ini.ReadInteger(section, key, fallback);
    Note(section, key, std::to_string(value));
    return value;
  }
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    const bool value = ini.ReadBool(section, key, fallback);
    Note(section, key, value ? "1" : "0");
    return value;
  }
};

}  // namespace

std::vector<std::string> ReadSettingsLines(std::string_view settingsText) {
  const IniText ini(settingsText);
  std::vector<std::string> lines;
  // The returned settings are dropped on purpose; the wanted result is what the recorder appended
  // to `lines`.
  ReadSettingsFrom(ValueRecorder{ini, &lines});
  return lines;
}

BookSettings ReadBookSettings(std::string_view settingsText) {
  return ReadSettingsFrom(IniText(settingsText));
}

std::vector<SettingsKey> BookSettingsKeys() {
  std::vector<SettingsKey> keys;
  ReadSettingsFrom(KeyRecorder{&keys});
  return keys;
}

BookSettings ReadBookSettings(const BookImage& image) {
  std::string text;
  // Only `text` is used from this call. Left empty for an absent entry, it holds no section, so
  // each read takes its fallback.
  image.GetEntry(kSettingsEntry, text);
  return ReadBookSettings(text);
}

}  // namespace ebook
