// The checks of a source folder that `check` runs and `pack` runs first:
// each problem names the file, the line where there is one, and what to do.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>

#include "SourceFolder.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "delivery/CaseAliases.h"
#include "navigation/ContentsOutline.h"
#include "settings/BookSettings.h"
#include "settings/IniText.h"

namespace ebook::tool {

namespace {

// Switches 0 to 33 of DATA mean something to the viewer.
constexpr std::size_t kSwitchCount = 34;

// `name` in the book folder, as the author spells the folder.
std::string BookPath(const SourceFolder& f, const char* name) {
  return (f.bookFolder.empty() ? std::string("_book") : f.bookFolder) + "/" + name;
}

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

void CheckSettings(const SourceFolder& f, const std::string& text, BookSettings& s, Findings& out) {
  const auto found = f.bookFiles.find("settings.ini");
  if (found == f.bookFiles.end()) {
    out.Error(BookPath(f, "settings.ini"), 0,
              "missing: without settings the book opens as an empty grey window with no "
              "toolbar and no page; copy examples/sample-book/_book/settings.ini and edit it");
    return;
  }
  const std::string& file = found->second.relative;
  CheckKeys(file, text, out);
  std::vector<KeyLine> sections;
  const std::vector<KeyLine> lines = KeyLines(text, sections);
  const IniText ini(text);
  s = ReadBookSettings(text);

  const std::size_t dataLine = LineOf(lines, "cSettings", "DATA");
  if (s.data.empty()) {
    out.Warning(file, dataLine,
                "DATA is missing or empty: every switch is off (no toolbar buttons, pages from "
                "memory); see the switches in examples/sample-book/_book/settings.ini");
  } else if (s.data.size() < kSwitchCount) {
    out.Warning(file, dataLine,
                "DATA has " + std::to_string(s.data.size()) + " switches; the viewer reads " +
                    std::to_string(kSwitchCount) + " (0 to " + std::to_string(kSwitchCount - 1) +
                    ") and takes the missing ones as off");
  }
  if (s.data.find_first_not_of("0123456789") != std::string::npos)
    out.Warning(file, dataLine, "DATA holds characters other than digits");

  const std::size_t homeLine = LineOf(lines, "cSettings", "home");
  if (s.home.empty()) {
    if (!s.ContentsOrder())
      out.Error(file, homeLine,
                "home is empty: the book opens on a blank page; name the first page, e.g. "
                "home=INDEX.HTM");
  } else if (!f.HasPage(PagePart(s.home))) {
    out.Error(file, homeLine,
              "home=" + s.home + " names no page of the book: it opens on a blank page");
  }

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
  if (s.useTOCauto && !s.useTOC)
    out.Warning(file, LineOf(lines, "PFiles", "UseTOCauto"),
                "UseTOCauto=1 without UseTOC=1 shows an empty contents panel");
  if (s.AutoAdvance() && s.interval <= 0)
    out.Warning(file, LineOf(lines, "cNav", "interval"),
                "switch 26 turns pages by themselves, but [cNav] interval is not a number of "
                "seconds above 0, so they never turn");

  bool anyButton = false, anyCaption = false;
  for (int i = 1; i <= 10; ++i) {
    anyButton = anyButton || s.ToolbarButtonOn(i);
    anyCaption = anyCaption || !s.buttonLabels[static_cast<std::size_t>(i - 1)].empty();
  }
  if (anyButton && !s.ToolbarHidden() && !anyCaption)
    out.Warning(file, 0, "no captions BL1 to BL10 in [cTool]: the toolbar shows pictures only");
}

void CheckContents(const SourceFolder& f, const BookSettings& s, Findings& out) {
  const auto found = f.bookFiles.find("contents.txt");
  if (found == f.bookFiles.end()) {
    if (s.useTOC || s.ContentsOrder())
      out.Warning(BookPath(f, "contents.txt"), 0,
                  "missing, but the settings use contents (UseTOC=1 or switch 19 = 1); write "
                  "one, or let 'ebook-tool contents' write a first one");
    return;
  }
  const std::string& file = found->second.relative;
  if (!s.useTOC)
    out.Warning(file, 0, "UseTOC is not 1 in [PFiles], so the viewer does not show these contents");
  std::string text = ReadRegularFile(found->second.path, MaxSourceFileBytes());
  if (StripByteOrderMark(text))
    out.Warning(file, 1,
                "begins with a UTF-8 byte-order mark, which would start the first caption; "
                "pack leaves it out");
  try {
    ParseContentsOutline(text);
  } catch (const OutlineError& e) {
    const std::string what = e.what();
    out.Error(file, e.line(), what.substr(what.find(": ") + 2));
  }

  struct Line {
    std::size_t number, level;
    bool page;
  };
  std::vector<Line> nodes;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t spaces = line.find_first_not_of(' ');
    if (spaces == std::string_view::npos) continue;
    line.remove_prefix(spaces);
    const std::size_t tab = line.find('\t');
    if (tab == 0) {
      out.Error(file, number,
                "begins with a TAB, so the caption is empty; indent with two spaces per level "
                "and put the TAB between the caption and the page name");
    }
    const std::string page =
        tab == std::string_view::npos ? std::string() : std::string(line.substr(tab + 1));
    if (!page.empty() && !f.HasPage(PagePart(page)))
      out.Error(file, number, "names the page " + page + ", which is not in the book");
    nodes.push_back({number, spaces / 2, !page.empty()});
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const bool hasChildren = i + 1 < nodes.size() && nodes[i + 1].level > nodes[i].level;
    if (!nodes[i].page && !hasChildren)
      out.Warning(file, nodes[i].number,
                  "opens no page and holds none: put a TAB between the caption and the page "
                  "name");
  }
}

bool IsPicture(const std::string& name) {
  static const char* const kinds[] = {".PNG", ".GIF", ".JPG",  ".JPEG",
                                      ".BMP", ".SVG", ".WEBP", ".ICO"};
  const std::string upper = AsciiUpper(name);
  for (const char* kind : kinds) {
    const std::string_view k(kind);
    if (upper.size() >= k.size() && upper.compare(upper.size() - k.size(), k.size(), k) == 0)
      return true;
  }
  return false;
}

std::size_t LineAt(const std::string& text, std::size_t at) {
  return 1 + static_cast<std::size_t>(
                 std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

void CheckLinks(const SourceFolder& f, Findings& out,
                const std::function<void(std::size_t, std::size_t)>& progress) {
  std::size_t done = 0;
  for (const SourceFile& page : f.pages) {
    if (progress) progress(++done, f.pages.size());
    const std::string upper = AsciiUpper(page.relative);
    const bool html = upper.size() > 4 && (upper.rfind(".HTM") == upper.size() - 4 ||
                                           upper.rfind(".HTML") == upper.size() - 5);
    const bool css = upper.size() > 4 && upper.rfind(".CSS") == upper.size() - 4;
    if (!html && !css) continue;
    std::string text;
    try {
      text = ReadRegularFile(page.path, MaxSourceFileBytes());
    } catch (const std::system_error& e) {
      out.Error(page.relative, 0, std::string("cannot be read: ") + e.what());
      continue;
    }
    const auto slash = page.relative.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : page.relative.substr(0, slash);
    std::set<std::string> reported;
    for (const std::string& reference : FindReferences(text, html)) {
      const std::size_t at = text.find(reference);
      const std::string target = ResolveReference(reference, folder);
      if (target.empty() || f.HasPage(target) || !reported.insert(AsciiUpper(target)).second)
        continue;
      const std::size_t line = at == std::string::npos ? 0 : LineAt(text, at);
      out.Warning(page.relative, line,
                  IsPicture(target) ? "shows the picture " + reference + ", which is missing"
                                    : "links to " + reference + ", which is not in the book");
    }
  }
}

// A program among the pages is most often an earlier book packed into the
// source folder, which would grow every book made after it.
void CheckPrograms(const SourceFolder& f, Findings& out) {
  for (const SourceFile& page : f.pages) {
    std::ifstream file(page.path, std::ios::binary);
    if (!file) continue;
    char head[4] = {};
    file.read(head, sizeof head);
    const std::size_t n = static_cast<std::size_t>(file.gcount());
    if (n == 4 && std::string_view(head, 4) ==
                      "\x7f"
                      "ELF")
      out.Warning(page.relative, 0,
                  "a program (an earlier book?) that becomes a page of this book; move it out "
                  "of the source folder");
  }
}

}  // namespace

void CheckSourceFolder(const SourceFolder& folder, Findings& findings,
                       const std::function<void(std::size_t, std::size_t)>& progress) {
  BookSettings settings;
  const std::string text = ReadSettingsText(folder, findings);
  CheckSettings(folder, text, settings, findings);
  CheckContents(folder, settings, findings);
  CheckLinks(folder, findings, progress);
  CheckPrograms(folder, findings);
}

}  // namespace ebook::tool
