// The checks of a book's settings: keys the viewer reads, values it can use,
// and settings that undo each other.

#include <set>

#include "SourceChecks.h"
#include "common/AsciiText.h"
#include "settings/BookSettings.h"
#include "settings/IniText.h"

namespace ebook::tool {

namespace {

// One key line of a settings text, with its line number.
struct KeyLine {
  std::size_t number;
  std::string section, key;  // as written
  bool hasKey;               // false for a line without '='
};

std::vector<KeyLine> KeyLines(std::string_view text, std::vector<KeyLine>& sections) {
  std::vector<KeyLine> lines;
  std::string section;
  bool inSection = false;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = TrimControl(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(TrimControl(line.substr(1, line.size() - 2)));
      inSection = true;
      sections.push_back({number, section, "", false});
      continue;
    }
    if (!inSection) continue;
    const std::size_t eq = line.find('=');
    lines.push_back({number, section,
                     std::string(TrimControl(line.substr(0, std::min(eq, line.size())))),
                     eq != std::string_view::npos});
  }
  return lines;
}

std::size_t LineOf(const std::vector<KeyLine>& lines, std::string_view section,
                   std::string_view key) {
  std::size_t found = 0;
  for (const KeyLine& l : lines)
    if (l.hasKey && AsciiLower(l.section) == AsciiLower(section) &&
        AsciiLower(l.key) == AsciiLower(key))
      found = l.number;
  return found;
}

void CheckKeys(const std::string& file, std::string_view text, Findings& out) {
  std::set<std::string> knownSections, knownKeys;
  for (const SettingsKey& k : BookSettingsKeys()) {
    knownSections.insert(AsciiLower(k.section));
    knownKeys.insert(AsciiLower(k.section) + "\n" + AsciiLower(k.key));
  }
  std::vector<KeyLine> sections;
  const std::vector<KeyLine> lines = KeyLines(text, sections);
  for (const KeyLine& s : sections)
    if (!knownSections.count(AsciiLower(s.section)))
      out.Warning(file, s.number,
                  "the viewer reads no section [" + s.section +
                      "]; the sections are cSettings, cNav, cEve, cInfo, cTool, search, PFiles");
  for (const KeyLine& l : lines) {
    if (!knownSections.count(AsciiLower(l.section))) continue;
    if (!l.hasKey)
      out.Warning(file, l.number, "holds no '=': the viewer ignores this line");
    else if (!knownKeys.count(AsciiLower(l.section) + "\n" + AsciiLower(l.key)))
      out.Warning(file, l.number,
                  "the viewer reads no key '" + l.key + "' in [" + l.section + "]; a typo?");
  }
}

// Integer keys: not a number leaves the default; below `least` breaks the window.
void CheckNumber(const std::string& file, const IniText& ini, const std::vector<KeyLine>& lines,
                 const char* section, const char* key, std::int32_t least, std::int32_t fallback,
                 const char* meaning, Findings& out) {
  const auto text = ini.Find(section, key);
  if (!text) return;
  const std::size_t line = LineOf(lines, section, key);
  const auto value = ParseInteger(*text);
  if (!value) {
    out.Warning(file, line,
                std::string(key) + "=" + std::string(*text) +
                    " is not a whole number; the viewer uses the default " + meaning + " " +
                    std::to_string(fallback));
  } else if (*value < least) {
    out.Error(file, line,
              std::string(key) + "=" + std::to_string(*value) + ": a " + meaning + " of " +
                  std::to_string(*value) + " pixels leaves nothing to read; use at least " +
                  std::to_string(least));
  }
}

void CheckBool(const std::string& file, const IniText& ini, const std::vector<KeyLine>& lines,
               const char* section, const char* key, Findings& out) {
  const auto text = ini.Find(section, key);
  if (text && *text != "0" && *text != "1")
    out.Warning(file, LineOf(lines, section, key),
                std::string(key) + "=" + std::string(*text) + " should be 0 or 1");
}

// Where the settings come from: `_book/settings.ini`, or a draft.
std::string SettingsFileName(const SourceFolder& f) {
  const auto found = f.bookFiles.find("settings.ini");
  return found != f.bookFiles.end() ? found->second.relative : "(drafted settings.ini)";
}

void CheckData(const std::string& file, const BookSettings& s, std::size_t dataLine,
               Findings& out) {
  if (s.data.empty()) {
    out.Warning(file, dataLine,
                "DATA is missing or empty: every switch is off (no toolbar buttons, pages from "
                "memory); see the switches in examples/sample-book/_book/settings.ini");
  } else if (s.data.size() < kDataSwitchCount) {
    out.Warning(file, dataLine,
                "DATA has " + std::to_string(s.data.size()) + " switches; the viewer reads " +
                    std::to_string(kDataSwitchCount) + " (0 to " +
                    std::to_string(kDataSwitchCount - 1) + ") and takes the missing ones as off");
  }
  if (s.data.find_first_not_of("0123456789") != std::string::npos)
    out.Warning(file, dataLine, "DATA holds characters other than digits");
}

void CheckHome(const SourceFolder& f, const std::string& file, const BookSettings& s,
               std::size_t homeLine, Findings& out) {
  if (s.home.empty()) {
    if (!s.ContentsOrder())
      out.Error(file, homeLine,
                "home is empty: the book opens on a blank page; name the first page, e.g. "
                "home=INDEX.HTM");
  } else if (!f.HasPage(PagePart(s.home))) {
    out.Error(file, homeLine,
              "home=" + s.home + " names no page of the book: it opens on a blank page");
  }
}

// Settings that undo each other: the author meant one of them.
void CheckContradictions(const SourceFolder& f, const std::string& file, const BookSettings& s,
                         const std::vector<KeyLine>& lines, Findings& out) {
  const std::size_t dataLine = LineOf(lines, "cSettings", "DATA");
  if (s.bookmark && s.ContentsOrder())
    out.Warning(file, LineOf(lines, "cEve", "bookmark"),
                "bookmark=1, but switch 19 = 1 always opens the book at the first contents "
                "node, so the bookmark is never used; set one of them to 0");
  if (s.BookLogo() && f.BookFile("logo.bmp").empty())
    out.Warning(file, dataLine,
                "switch 15 = 1 shows the book's own logo, but there is no _book/logo.bmp; add "
                "one, or set switch 15 to 0 for the built-in logo");
  if (s.StretchesLogo() && !s.BookLogo())
    out.Warning(file, dataLine,
                "switch 16 = 1 stretches the book's own logo, but switch 15 is not 1, so there "
                "is none to stretch");
  if (s.ContentsOrder() && !s.contentsEnabled)
    out.Warning(file, dataLine,
                "switch 19 = 1 turns pages in contents order, but UseTOC is not 1 in [PFiles], "
                "so there are no contents to follow");
  if (s.ToolbarButtonOn(10) && !s.ToolbarHidden() && !s.contentsEnabled)
    out.Warning(file, dataLine,
                "the Contents button (switch 9) is on, but UseTOC is not 1 in [PFiles]: it "
                "shows an empty panel");
  if (s.contentsOpenAtStart && !s.contentsEnabled)
    out.Warning(file, LineOf(lines, "PFiles", "UseTOCauto"),
                "UseTOCauto=1 without UseTOC=1 shows an empty contents panel");
  if (s.AutoAdvance() && s.interval <= 0)
    out.Warning(file, LineOf(lines, "cNav", "interval"),
                "switch 26 turns pages by themselves, but [cNav] interval is not a number of "
                "seconds above 0, so they never turn");
}

void CheckToolbar(const std::string& file, const BookSettings& s, Findings& out) {
  bool anyButton = false, anyCaption = false;
  for (int i = 1; i <= 10; ++i) {
    anyButton = anyButton || s.ToolbarButtonOn(i);
    anyCaption = anyCaption || !s.buttonLabels[static_cast<std::size_t>(i - 1)].empty();
  }
  if (anyButton && !s.ToolbarHidden() && !anyCaption)
    out.Warning(file, 0, "no captions BL1 to BL10 in [cTool]: the toolbar shows pictures only");
}

}  // namespace

void CheckSettings(const SourceFolder& f, const std::string& text, BookSettings& s, Findings& out) {
  if (!f.bookFiles.count("settings.ini") && f.draftSettings.empty()) {
    out.Error(BookPath(f, "settings.ini"), 0,
              "missing: without settings the book opens as an empty grey window with no "
              "toolbar and no page; run 'ebook-tool init' on the folder to draft one");
    return;
  }
  const std::string file = SettingsFileName(f);
  CheckKeys(file, text, out);
  std::vector<KeyLine> sections;
  const std::vector<KeyLine> lines = KeyLines(text, sections);
  const IniText ini(text);
  s = ReadBookSettings(text);
  CheckData(file, s, LineOf(lines, "cSettings", "DATA"), out);
  CheckHome(f, file, s, LineOf(lines, "cSettings", "home"), out);

  const BookSettings defaults;
  CheckNumber(file, ini, lines, "cEve", "width", 100, defaults.width, "window width", out);
  CheckNumber(file, ini, lines, "cEve", "height", 100, defaults.height, "window height", out);
  CheckNumber(file, ini, lines, "cTool", "buttonwidth", 1, defaults.buttonWidth, "button width",
              out);
  CheckNumber(file, ini, lines, "cTool", "buttonheight", 1, defaults.buttonHeight, "button height",
              out);
  CheckBool(file, ini, lines, "cEve", "bookmark", out);
  CheckBool(file, ini, lines, "PFiles", "UseTOC", out);
  CheckBool(file, ini, lines, "PFiles", "UseTOCauto", out);
  CheckContradictions(f, file, s, lines, out);
  CheckToolbar(file, s, out);
}

}  // namespace ebook::tool
