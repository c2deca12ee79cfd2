/*
 * Lets a settings text spell its DATA switches as words in a [switches] section, and makes the
 * DATA string from them. One table ties each switch name to its offset, choices and characters,
 * and the lookups, drafts and messages draw on it. ReadSwitches starts from the DATA given by
 * hand, or a drafted one, lays the [switches] lines over it and collects problems without
 * stopping. SettingsTextForBook writes the resulting string back into the text but does not pass
 * the problems on, so a caller who wants them calls ReadSwitches.
 */
#include "settings/NamedSwitches.h"

#include "common/AsciiText.h"
#include "common/NearestName.h"
#include "settings/DataSwitch.h"
#include "settings/IniText.h"

namespace ebook {

namespace {

// "off" is what an absent switch means, because the viewer tests these for '1'. The drafted choice
// is separate: the buttons are drafted "on" although their absence means off.
NamedSwitch OnOff(std::string_view name, DataSwitch at, std::string_view drafted,
                  std::string_view comment) {
  return {name, SwitchOffset(at), {{"on", '1'}, {"off", '0'}}, "off", drafted, comment};
}

// Here absence means "on", since the viewer takes a box or menu away only for '0'.
NamedSwitch Box(std::string_view name, DataSwitch at, std::string_view comment) {
  return {name, SwitchOffset(at), {{"on", '1'}, {"off", '0'}}, "on", "on", comment};
}

// One line of the text with its number, as the settings read it: trimmed,
// empty and ';' lines skipped by the callers.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  // The visitor gets a line number from 1, the trimmed line, and the raw bytes with their line
  // end. Joined together, the raw parts give the text back byte for byte: "a=1\r\nb" is visited as
  // "a=1\r\n" and then "b".
  std::size_t number = 0;
  while (!text.empty()) {
    // Without a further LF, find gives npos and the minimum makes it the text's end. `raw` still
    // holds at least one byte, so the loop always advances.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view raw = text.substr(0, std::min(end + 1, text.size()));
    visit(++number, TrimControl(text.substr(0, end)), raw);
    text.remove_prefix(raw.size());
  }
}

bool IsSectionLine(std::string_view line) {
  // The length test comes first because front() and back() need a non-empty line. "[]" passes, as
  // a section with an empty name.
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Call only after IsSectionLine: on a shorter line, size() - 2 would wrap around. The name is
// lowered, so it must be compared with lower-case spellings.
std::string SectionName(std::string_view line) {
  return AsciiLower(TrimControl(line.substr(1, line.size() - 2)));
}

}  // namespace

// The table itself: data, one row per switch, in the order of the offsets.
namespace {
// In each row the choice for an absent switch and the drafted one must be among the row's own
// choices, because DraftedData and ReadSwitches use FindChoice's result there without a null test.
// Offsets must stay below kDataSwitchCount. Note that "toolbar" writes '0' for "on", as its switch
// hides the toolbar.
const std::vector<NamedSwitch> kNamedSwitches = {
    OnOff("back", DataSwitch::BackButton, "on", "the Back button"),
    OnOff("next", DataSwitch::NextButton, "on", "the Next button"),
    OnOff("reload", DataSwitch::ReloadButton, "on", "the Reload button"),
    OnOff("home", DataSwitch::HomeButton, "on", "the Home button"),
    OnOff("stop", DataSwitch::StopButton, "on", "the Stop button"),
    OnOff("search", DataSwitch::SearchButton, "on", "the Search button"),
    OnOff("print", DataSwitch::PrintButton, "on", "the Print button"),
    OnOff("about", DataSwitch::AboutButton, "on", "the About button"),
    OnOff("exit", DataSwitch::ExitButton, "on", "the Exit button"),
    OnOff("contents", DataSwitch::ContentsButton, "on", "the Contents button"),
    OnOff("input-filter", DataSwitch::InputFilter, "off",
          "the input filter: no context menu, double click or Ctrl key reaches the page"),
    {"logo",
     SwitchOffset(DataSwitch::Logo),
     {{"built-in", '0'}, {"book", '1'}, {"none", '2'}},
     "built-in",
     "built-in",
     "the toolbar's logo (book: _book/logo.bmp)"},
    OnOff("logo-stretch", DataSwitch::LogoStretched, "off",
          "the book's logo stretched to its place"),
    {"delivery",
     SwitchOffset(DataSwitch::FolderMode),
     {{"memory", '0'}, {"folder", '1'}},
     "memory",
     "memory",
     "where pages come from: the book itself, or a temporary folder they are written to"},
    {"toolbar",
     SwitchOffset(DataSwitch::ToolbarHidden),
     {{"on", '0'}, {"off", '1'}},
     "on",
     "on",
     "the toolbar (off hides every button and the logo)"},
    {"paging",
     SwitchOffset(DataSwitch::Paging),
     {{"history", '0'}, {"contents", '1'}, {"none", '2'}},
     "none",
     "history",
     "what Back and Next follow (contents: the book opens at the first node)"},
    OnOff("auto-advance", DataSwitch::AutoAdvance, "off",
          "pages turn by themselves every [cNav] interval seconds"),
    {"frame",
     SwitchOffset(DataSwitch::Frame),
     {{"none", '0'},
      {"single", '1'},
      {"sizeable", '2'},
      {"tool", '3'},
      {"sizeable-tool", '4'},
      {"designed", '5'}},
     "designed",
     "sizeable",
     "the window's frame"},
    {"window-start",
     SwitchOffset(DataSwitch::StartState),
     {{"centred", '0'}, {"minimised", '1'}, {"maximised", '2'}, {"system", '3'}},
     "system",
     "centred",
     "how the window starts, with frame single or sizeable (system: the desktop places it)"},
    Box("minimise-box", DataSwitch::MinimiseBox, "the minimise box, with frame single or sizeable"),
    Box("maximise-box", DataSwitch::MaximiseBox, "the maximise box, with frame single or sizeable"),
    Box("system-menu", DataSwitch::SystemMenu, "the system menu, with frame single or sizeable"),
    {"toolbar-at",
     SwitchOffset(DataSwitch::ToolbarAtBottom),
     {{"top", '0'}, {"bottom", '1'}},
     "top",
     "top",
     "where the toolbar stands"},
};
}  // namespace

const std::vector<NamedSwitch>& NamedSwitches() { return kNamedSwitches; }

// The result points into the static table, so it stays valid and must not be freed; null means an
// unknown name.
const NamedSwitch* FindNamedSwitch(std::string_view name) {
  for (const NamedSwitch& s : NamedSwitches())
    if (EqualsIgnoringAsciiCase(s.name, name)) return &s;
  return nullptr;
}

const SwitchChoice* FindChoice(const NamedSwitch& s, std::string_view name) {
  for (const SwitchChoice& c : s.choices)
    if (EqualsIgnoringAsciiCase(c.name, name)) return &c;
  return nullptr;
}

// An absent character and one that no choice uses both give the `otherwise` name: a '7' at the
// frame's offset reads as "designed", matching FrameKind's default.
std::string_view ChoiceIn(const NamedSwitch& s, std::string_view data) {
  if (s.offset < data.size())
    for (const SwitchChoice& c : s.choices)
      if (c.character == data[s.offset]) return c.name;
  return s.otherwise;
}

std::string ChoiceNames(const NamedSwitch& s) {
  std::string out;
  for (const SwitchChoice& c : s.choices) out += (out.empty() ? "" : ", ") + std::string(c.name);
  return out;
}

std::string SwitchNames() {
  std::string out;
  for (const NamedSwitch& s : NamedSwitches())
    out += (out.empty() ? "" : " ") + std::string(s.name);
  return out;
}

std::string DraftedData() {
  // Offsets without a row, such as 11 to 14, keep this '0'. The rows then set theirs, for example
  // '2' at 28 for a sizeable frame.
  std::string data(kDataSwitchCount, '0');
  for (const NamedSwitch& s : NamedSwitches()) data[s.offset] = FindChoice(s, s.drafted)->character;
  return data;
}

namespace {

// The lines of the last [switches] section.
std::vector<SwitchLine> LastSwitchesSection(std::string_view text, bool& present) {
  std::vector<SwitchLine> lines;
  bool inside = false;
  ForEachLine(text, [&](std::size_t number, std::string_view line, std::string_view) {
    if (line.empty() || line.front() == ';') return;
    if (IsSectionLine(line)) {
      inside = SectionName(line) == kSwitchesSection;
      // A later [switches] section discards the lines of an earlier one, while other sections in
      // between leave them alone. This follows the rule that only the last section of a name
      // counts.
      if (inside) lines.clear();
      // Only ever raised here, so the caller has to pass it in as false.
      present = present || inside;
      return;
    }
    if (!inside) return;
    const std::size_t eq = line.find('=');
    SwitchLine l;
    l.line = number;
    // Without '=', the minimum takes the whole line as the key. The line is kept, with hasValue
    // false, so that ReadSwitches can report it.
    l.key = std::string(TrimControl(line.substr(0, std::min(eq, line.size()))));
    l.hasValue = eq != std::string_view::npos;
    if (l.hasValue) l.value = std::string(TrimControl(line.substr(eq + 1)));
    lines.push_back(std::move(l));
  });
  return lines;
}

// Null asks for the names of the switches, otherwise for those of the given switch's choices.
std::vector<std::string> Names(const NamedSwitch* s) {
  std::vector<std::string> names;
  if (s) {
    for (const SwitchChoice& c : s->choices) names.emplace_back(c.name);
  } else {
    for (const NamedSwitch& n : NamedSwitches()) names.emplace_back(n.name);
  }
  return names;
}

// "did you mean 'x'?", else the list of valid names.
std::string Fix(std::string_view wanted, const NamedSwitch* s) {
  const std::string nearest = NearestNamesText(wanted, Names(s));
  if (!nearest.empty()) return "did you mean " + nearest + "?";
  return s ? "use one of: " + ChoiceNames(*s) : "the switches are: " + SwitchNames();
}

}  // namespace

SwitchesReading ReadSwitches(std::string_view settingsText) {
  SwitchesReading r;
  r.lines = LastSwitchesSection(settingsText, r.present);
  const IniText ini(settingsText);  // `hand` points into it
  const auto hand = ini.Find("cSettings", "DATA");
  // An empty DATA value counts as not given, so the drafted string is used.
  const bool handGiven = hand && !hand->empty();
  r.data = handGiven ? std::string(*hand) : DraftedData();
  if (r.data.size() < kDataSwitchCount) {
    // A switch a short DATA leaves out keeps what the viewer takes its absence
    // for ('0' would make the frame borderless and take the boxes away).
    const std::size_t given = r.data.size();
    // A DATA of 20 characters grows to 34: offset 27, which has no row, stays '0', while 28
    // becomes '5' and 30 to 32 become '1'. A longer DATA keeps its extra characters.
    r.data.resize(kDataSwitchCount, '0');
    for (const NamedSwitch& s : NamedSwitches())
      if (s.offset >= given) r.data[s.offset] = FindChoice(s, s.otherwise)->character;
  }
  // A line with a problem in its name or value leaves the data unchanged. When a switch is named
  // twice, the later valid line wins.
  for (const SwitchLine& l : r.lines) {
    const NamedSwitch* s = FindNamedSwitch(l.key);
    if (!s) {
      r.problems.push_back({l.line, "no switch is called '" + l.key + "'; " + Fix(l.key, nullptr)});
      continue;
    }
    const SwitchChoice* c = l.hasValue ? FindChoice(*s, l.value) : nullptr;
    if (!c) {
      r.problems.push_back({l.line, std::string(s->name) + "=" + l.value + " is not a value of " +
                                        std::string(s->name) + " (" + std::string(s->comment) +
                                        "); " + Fix(l.value, s)});
      continue;
    }
    // Compared with the original DATA, not r.data, which earlier lines may have changed. A
    // conflict is reported, yet the line still takes effect: with '1' at offset 28,
    // "frame=sizeable" adds a problem and stores '2'.
    if (handGiven && ChoiceIn(*s, *hand) != c->name)
      r.problems.push_back(
          {l.line, std::string(s->name) + "=" + std::string(c->name) + ", but DATA's switch " +
                       std::to_string(s->offset) + " makes it " + std::string(ChoiceIn(*s, *hand)) +
                       "; make them agree, or remove the DATA line and let [switches] make it"});
    r.data[s->offset] = c->character;
  }
  return r;
}

std::string SettingsTextForBook(std::string_view settingsText) {
  const SwitchesReading switches = ReadSwitches(settingsText);
  // Without a [switches] section the text goes back unchanged, whatever DATA it has or lacks.
  if (!switches.present) return std::string(settingsText);
  // Every [switches] section is left out; the DATA line goes into the last
  // [cSettings] section, replacing its last DATA line, as the viewer reads it.
  std::size_t lastSettings = 0, lastData = 0;
  bool inSettings = false;
  ForEachLine(settingsText, [&](std::size_t n, std::string_view line, std::string_view) {
    if (IsSectionLine(line)) {
      inSettings = SectionName(line) == "csettings";
      // Lines count from 1, so 0 stands for none. Each new [cSettings] forgets the DATA line of
      // the one before, since only the last section is searched.
      if (inSettings) lastSettings = n, lastData = 0;
    } else if (inSettings && !line.empty() && line.front() != ';' &&
               EqualsIgnoringAsciiCase(TrimControl(line.substr(0, line.find('='))), "DATA") &&
               line.find('=') != std::string_view::npos) {
      lastData = n;
    }
  });
  const std::string dataLine = "DATA=" + switches.data + "\r\n";
  std::string out = lastSettings == 0 ? "[cSettings]\r\n" + dataLine : std::string();
  bool dropping = false;
  // This second pass walks the same text in the same way, so its line numbers match those found by
  // the first.
  ForEachLine(settingsText, [&](std::size_t n, std::string_view line, std::string_view raw) {
    // Decided anew at each section line, so dropping ends where the next differently named section
    // begins. Comments and blank lines inside [switches] go with it.
    if (IsSectionLine(line)) dropping = SectionName(line) == kSwitchesSection;
    if (dropping) return;
    if (n == lastData) {
      out += dataLine;
      return;
    }
    out += raw;
    // With no DATA line to replace, the new one goes right below the section line. If that was the
    // text's last line and had no line end, one is added first, or the two would run together.
    if (n == lastSettings && lastData == 0) {
      if (out.back() != '\n') out += "\r\n";
      out += dataLine;
    }
  });
  return out;
}

}  // namespace ebook
