// The checks of a book's settings: keys the viewer reads, values it can use,
// and settings that undo each other.

#include <fstream>
#include <set>

#include "SourceChecks.h"
#include "common/AsciiText.h"
#include "common/Counted.h"
#include "common/NearestName.h"
#include "settings/BookSettings.h"
#include "settings/ColourText.h"
#include "settings/IniText.h"
#include "settings/NamedSwitches.h"
#include "viewer/BookPictures.h"

namespace ebook::tool {

namespace {

// One key line of a settings text, with its line number.
struct KeyLine {
  // Counted from 1 over every line, blank lines and comments included, so it matches what an
  // editor shows.
  std::size_t number;
  std::string section, key;  // as written
  bool hasKey;               // false for a line without '='
};

// Splits the text into key lines, returned, and section headings, appended to `sections`. For
// "[cNav]", "interval=5", "foo" it gives the heading cNav at 1, the key interval at 2 with hasKey
// true, and foo at 3 with hasKey false. Repeated keys and sections are all kept.
std::vector<KeyLine> KeyLines(std::string_view text, std::vector<KeyLine>& sections) {
  std::vector<KeyLine> lines;
  std::string section;
  bool inSection = false;
  std::size_t number = 0;
  while (!text.empty()) {
    // A last line without a newline ends at the end of the text, and the second min keeps the
    // removal inside it: for "a=1", end is 3 and 3 characters go, not 4.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = TrimControl(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (line.empty() || line.front() == ';') continue;
    // Passing both tests takes at least two characters, so size - 2 cannot wrap; "[]" gives an
    // empty section name.
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(TrimControl(line.substr(1, line.size() - 2)));
      inSection = true;
      sections.push_back({number, section, "", false});
      continue;
    }
    // Lines before the first heading belong to no section and are left out, so no check speaks of
    // them.
    if (!inSection) continue;
    const std::size_t eq = line.find('=');
    // Without '=' the whole line becomes the key, as eq is then npos and the min cuts at the
    // line's end.
    lines.push_back({number, section,
                     std::string(TrimControl(line.substr(0, std::min(eq, line.size())))),
                     eq != std::string_view::npos});
  }
  return lines;
}

// The last line that sets the key, ignoring letter case, or 0 when none does. The search runs on
// after a match so that a repeated key gives its last line. Callers pass the 0 on as the line of a
// finding that has none.
std::size_t LineOf(const std::vector<KeyLine>& lines, std::string_view section,
                   std::string_view key) {
  std::size_t found = 0;
  for (const KeyLine& l : lines)
    if (l.hasKey && AsciiLower(l.section) == AsciiLower(section) &&
        AsciiLower(l.key) == AsciiLower(key))
      found = l.number;
  return found;
}

// Returns a tail ready to append to a message. It is "" when no name is near, which CheckKeys uses
// to tell that it must list the keys instead.
std::string DidYouMean(std::string_view wanted, const std::vector<std::string>& names) {
  const std::string nearest = NearestNamesText(wanted, names);
  return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
}

// Warns of sections and keys that are not in the viewer's own table, BookSettingsKeys, so a key
// added there is accepted here without a change. An unknown section is reported at its heading
// only, not again for each key below it.
void CheckKeys(const std::string& file, std::string_view text, Findings& out) {
  std::set<std::string> knownSections{kSwitchesSection}, knownKeys;
  std::vector<std::string> sectionNames{kSwitchesSection};
  for (const SettingsKey& k : BookSettingsKeys()) {
    // Sections recur in the table, once for each of their keys; the set lets the first spelling of
    // each into the list used for suggestions.
    if (knownSections.insert(AsciiLower(k.section)).second) sectionNames.push_back(k.section);
    // The newline joins section and key without ambiguity, since the text is split at newlines and
    // no key line can hold one: "cnav\ninterval".
    knownKeys.insert(AsciiLower(k.section) + "\n" + AsciiLower(k.key));
  }
  std::vector<KeyLine> sections;
  const std::vector<KeyLine> lines = KeyLines(text, sections);
  for (const KeyLine& s : sections)
    if (!knownSections.count(AsciiLower(s.section)))
      out.Warning(file, s.number,
                  "the viewer reads no section [" + s.section + "]" +
                      (NearestName(s.section, sectionNames).empty()
                           ? "; the sections are cSettings, cNav, cEve, cInfo, cTool, search, "
                             "PFiles, cText and switches (which pack turns into DATA)"
                           : "; did you mean [" + NearestName(s.section, sectionNames) + "]?"));
  for (const KeyLine& l : lines) {
    const std::string section = AsciiLower(l.section);
    // The keys of the switches section are not in the table; CheckSettings reports their problems
    // from ReadSwitches.
    if (!knownSections.count(section) || section == kSwitchesSection) continue;
    if (!l.hasKey) {
      out.Warning(file, l.number, "holds no '=': the viewer ignores this line");
      continue;
    }
    if (knownKeys.count(section + "\n" + AsciiLower(l.key))) continue;
    std::vector<std::string> here;
    std::string elsewhere;
    // Gathers the keys of this section for the suggestions and, on the way, a section that reads a
    // key of exactly this name; if several do, the last in the table stays.
    for (const SettingsKey& k : BookSettingsKeys()) {
      if (AsciiLower(k.section) == section)
        here.push_back(k.key);
      else if (EqualsIgnoringAsciiCase(k.key, l.key))
        elsewhere = k.section;
    }
    // A right key in the wrong section is the better explanation, so it goes before a near
    // spelling: "interval" under [cTool] is pointed to [cNav] if the table has it there.
    std::string fix = elsewhere.empty() ? DidYouMean(l.key, here)
                                        : "; it reads " + l.key + " in [" + elsewhere + "]";
    // Neither another section nor a near name helped, so the message lists every key the section
    // has.
    if (fix.empty()) {
      fix = "; the keys of [" + l.section + "] are:";
      for (const std::string& k : here) fix += " " + k;
    }
    out.Warning(file, l.number,
                "the viewer reads no key '" + l.key + "' in [" + l.section + "]" + fix);
  }
}

// Colour texts that are neither a colour name nor a number stop the window's
// set-up at start, for every reader: an error, with the fix.
void CheckColour(const std::string& file, const IniText& ini, const std::vector<KeyLine>& lines,
                 const char* key, Findings& out) {
  // A missing or empty colour is no finding; only a text that is there and cannot be read is.
  const auto text = ini.Find("cTool", key);
  if (!text || text->empty()) return;
  // The viewer's own reading serves as the test, its result unused: returning means the text is
  // good, and IntegerSyntaxError leads on to the message below.
  try {
    ColourFromText(*text);
    return;
  } catch (const IntegerSyntaxError&) {
  }
  const std::string value(*text);
  std::string fix;
  // Exactly '#' and six hex digits. This also makes the conversion below sure to succeed and to
  // fit, as the largest value is FFFFFF, or 16777215.
  const bool web = value.size() == 7 && value[0] == '#' &&
                   value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (web) {
    // #RRGGBB runs red first; the settings' numbers are $00BBGGRR.
    fix = "; write the same colour as $00" + value.substr(5, 2) + value.substr(3, 2) +
          value.substr(1, 2) + " (blue, green, red)";
    // The pairs are taken back to front: #FF8000 gives "00", "80", "FF", so the number is
    // 0x0080FF, or 33023, and the text offered is $000080FF.
    const std::int32_t wanted = static_cast<std::int32_t>(
        std::stoul(value.substr(5, 2) + value.substr(3, 2) + value.substr(1, 2), nullptr, 16));
    std::string nearest;
    // A negative best means that no name has been measured yet, so the first one is taken whatever
    // its distance.
    long best = -1;
    for (const std::string& name : ColourNames()) {
      const std::int32_t c = ColourFromText(name);
      // System colours and the two special values stand for no fixed red, green and blue, so a
      // distance to them would mean nothing.
      if (IsSystemColour(c) || c == kNoColour || c == kDefaultColour) continue;
      const long dr = ColourRed(c) - ColourRed(wanted), dg = ColourGreen(c) - ColourGreen(wanted),
                 db = ColourBlue(c) - ColourBlue(wanted);
      // The squared distance orders the names as the true one would, without a root; it is at most
      // 3 * 255 * 255 = 195075. On a tie the earlier name stays.
      const long d = dr * dr + dg * dg + db * db;
      if (best < 0 || d < best) best = d, nearest = name;
    }
    fix += ", or the nearest colour name, " + nearest;
  } else {
    // The names carry the prefix "cl", so "red" is compared as "clred"; otherwise the missing
    // prefix would count as a spelling difference.
    const bool prefixed = value.size() > 2 && EqualsIgnoringAsciiCase(value.substr(0, 2), "cl");
    const std::string nearest =
        NearestNamesText(prefixed ? value : "cl" + value, ColourNames(), "");
    fix = nearest.empty() ? "; write a colour name such as clBtnFace or clWhite, or a number "
                            "$00BBGGRR (blue, green, red)"
                          : "; did you mean " + nearest + "?";
  }
  out.Error(file, LineOf(lines, "cTool", key),
            std::string(key) + "=" + value +
                " is neither a colour name nor a number: the viewer stops setting up the window "
                "(\"'" +
                value + "' is not a valid integer value\"), with no buttons and no page" + fix);
}

// Integer keys: not a number leaves the default; below `least` breaks the window.
void CheckNumber(const std::string& file, const IniText& ini, const std::vector<KeyLine>& lines,
                 const char* section, const char* key, std::int32_t least, std::int32_t fallback,
                 const char* meaning, Findings& out) {
  const auto text = ini.Find(section, key);
  if (!text) return;
  const std::size_t line = LineOf(lines, section, key);
  const auto value = ParseInteger(*text);
  // With `least` 100, "abc" is a warning, as the viewer falls back to a usable default, while 50
  // is an error, as the viewer would take it. Large values are not limited here.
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

// `meaning` says what the default 0 does.
void CheckBool(const std::string& file, const IniText& ini, const std::vector<KeyLine>& lines,
               const char* section, const char* key, const char* meaning, Findings& out) {
  const auto text = ini.Find(section, key);
  // Compares the text, not the number, so "01" is reported too.
  if (!text || *text == "0" || *text == "1") return;
  const std::string value(*text);
  std::string what = " should be 0 or 1";
  // The default is mentioned only for text that is no integer; for "2" the message just says what
  // the value should be.
  if (!ParseInteger(value)) what += "; the viewer uses the default 0: " + std::string(meaning);
  out.Warning(file, LineOf(lines, section, key), std::string(key) + "=" + value + what);
}

// Where the settings come from: `_book/settings.ini`, or a draft.
std::string SettingsFileName(const SourceFolder& f) {
  // Findings on a draft need a name too; the parentheses show that there is no such file in the
  // folder.
  const auto found = f.bookFiles.find("settings.ini");
  return found != f.bookFiles.end() ? found->second.relative : "(drafted settings.ini)";
}

// Looks at the written text, because once read as a number a bad interval can no longer be told
// from a real 0. It stays silent unless pages turn by themselves; CheckContradictions deals with
// intervals of 0 or below.
void CheckInterval(const std::string& file, const IniText& ini, const std::vector<KeyLine>& lines,
                   const BookSettings& s, Findings& out) {
  const auto text = ini.Find("cNav", "interval");
  if (s.AutoAdvance() && text && !text->empty() && !ParseInteger(*text))
    out.Warning(file, LineOf(lines, "cNav", "interval"),
                "interval=" + std::string(*text) +
                    " is not a whole number of seconds; the viewer uses the default 0: pages "
                    "never turn by themselves");
}

// `s.data` comes from the converted settings, `dataLine` from the text as written, so the line is
// 0 when the switches were named in [switches] and no DATA line exists.
void CheckData(const std::string& file, const BookSettings& s, std::size_t dataLine,
               Findings& out) {
  if (s.data.empty()) {
    out.Warning(file, dataLine,
                "DATA is missing or empty: every switch is off (no toolbar buttons, pages from "
                "memory); name them in a [switches] section, as 'ebook-tool init' drafts it");
  } else if (s.data.size() < kDataSwitchCount) {
    out.Warning(file, dataLine,
                "DATA has " + Counted(s.data.size(), "switch", "switches") + "; the viewer reads " +
                    std::to_string(kDataSwitchCount) + " (0 to " +
                    std::to_string(kDataSwitchCount - 1) +
                    ") and takes the missing ones as not set (a button off, the boxes on, "
                    "the frame 'designed'); write all of them, or name them in [switches]");
  } else if (s.data.size() > kDataSwitchCount) {
    out.Warning(file, dataLine,
                "DATA has " + std::to_string(s.data.size()) + " switches; the viewer reads " +
                    std::to_string(kDataSwitchCount) + " (0 to " +
                    std::to_string(kDataSwitchCount - 1) + ") and ignores the " +
                    std::to_string(s.data.size() - kDataSwitchCount) + " after them; write " +
                    std::to_string(kDataSwitchCount) + ", or name them in [switches]");
  }
  // Tested apart from the length, so a short DATA with a letter in it gets two warnings; an empty
  // one gets only the first.
  if (s.data.find_first_not_of("0123456789") != std::string::npos)
    out.Warning(file, dataLine, "DATA holds characters other than digits");
}

void CheckHome(const SourceFolder& f, const std::string& file, const BookSettings& s,
               std::size_t homeLine, Findings& out) {
  if (s.home.empty()) {
    // An empty home is accepted when the book opens at its first contents node. A home that is
    // given must name a page even then.
    if (!s.ContentsOrder())
      out.Error(file, homeLine,
                "home is empty: the book opens on a blank page; name the first page, e.g. "
                "home=INDEX.HTM");
  } else if (!f.HasPage(PagePart(s.home))) {
    // The message shows home as written, but the lookup and the suggestions use only its page
    // part.
    out.Error(file, homeLine,
              "home=" + s.home + " names no page of the book: it opens on a blank page" +
                  DidYouMean(PagePart(s.home),
                             std::vector<std::string>(f.entries.begin(), f.entries.end())));
  }
}

// The book's pictures as the viewer takes them: those beyond the total it
// decodes are not shown.
void CheckPictureTotal(const SourceFolder& f, const BookSettings& s, Findings& out) {
  std::vector<BookPicture> pictures;
  auto add = [&](const std::string& name) {
    const fs::path path = f.BookFile(name);
    // A picture the book does not have adds nothing to the total.
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    // The header is enough to tell the pixels, so the picture itself is not read. The resize cuts
    // a short file's header to the bytes that were there, so that zeros of the buffer are not
    // taken for its contents.
    std::string header(kBitmapHeaderBytes, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<std::size_t>(in.gcount()));
    pictures.push_back({name, name, BitmapPixels(header)});
  };
  // The logo counts only when the switch for the book's own logo is on; an unused logo.bmp takes
  // no share of the total.
  add("splash.bmp");
  if (s.BookLogo()) add("logo.bmp");
  for (int n = 1; n <= 10; ++n) add("b" + std::to_string(n) + ".bmp");
  for (const BookPicture& p : PicturesBeyondTotal(pictures))
    out.Warning(BookPath(f, p.entry.c_str()), 0,
                "its " + std::to_string(p.pixels) +
                    " pixels take the splash, logo and buttons past the " +
                    std::to_string(kMaxBookPicturePixels) +
                    " pixels the viewer decodes for them together: the viewer does not show it; "
                    "make it smaller");
}

// Settings that undo each other: the author meant one of them.
void CheckContradictions(const SourceFolder& f, const std::string& file, const BookSettings& s,
                         const std::vector<KeyLine>& lines, Findings& out) {
  // All switches stand in the one DATA line, so findings about a switch point there, and those
  // about a key to the key's own line. The tests below are independent, and one book may get
  // several warnings.
  const std::size_t dataLine = LineOf(lines, "cSettings", "DATA");
  if (s.bookmark && s.ContentsOrder())
    out.Warning(file, LineOf(lines, "cEve", "bookmark"),
                "bookmark=1, but switch 19 = 1 always opens the book at the first contents "
                "node, so the bookmark is never used; set one of them to 0");
  if (s.keepWindow && !s.bookmark)
    out.Warning(file, LineOf(lines, "cEve", "keepwindow"),
                "keepwindow=1, but bookmark is not 1, and without it nothing of the reader's "
                "view is kept: the window opens at width and height; set bookmark=1, or remove "
                "keepwindow");
  // Switch 15 on without a file is reported here, and switch 16 on with 15 off by the next test,
  // so the two never appear together.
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
  // Buttons count from 1 but switches from 0, so button 10 is the switch 9 of the message. A
  // hidden toolbar shows no button and needs no warning.
  if (s.ToolbarButtonOn(10) && !s.ToolbarHidden() && !s.contentsEnabled)
    out.Warning(file, dataLine,
                "the Contents button (switch 9) is on, but UseTOC is not 1 in [PFiles]: it "
                "shows an empty panel");
  if (s.contentsOpenAtStart && !s.contentsEnabled)
    out.Warning(file, LineOf(lines, "PFiles", "UseTOCauto"),
                "UseTOCauto=1 without UseTOC=1 shows an empty contents panel");
  // Uses the interval as the viewer reads it, so a missing key is caught as well as a written 0 or
  // negative number.
  if (s.AutoAdvance() && s.interval <= 0)
    out.Warning(file, LineOf(lines, "cNav", "interval"),
                "switch 26 turns pages by themselves, but [cNav] interval is not a number of "
                "seconds above 0, so they never turn");
}

// One caption among the ten is enough to keep this silent, even on a button that is off. Labels
// are stored from 0, hence i - 1 for button i.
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

// Runs all the checks on `text` and leaves the settings as the book will carry them in `s`.
// Without settings or a draft it reports one error and returns with `s` untouched, since every
// further finding would follow from that.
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
  // Read from the text as the author wrote it, so that line numbers fit the file; `s` comes from
  // the converted text, whose lines may differ.
  const std::vector<KeyLine> lines = KeyLines(text, sections);
  const IniText ini(text);
  const SwitchesReading switches = ReadSwitches(text);
  for (const SwitchesReading::Problem& p : switches.problems) out.Error(file, p.line, p.message);
  // Must come before the checks below that take `s`, as they would otherwise judge whatever the
  // caller passed in.
  s = ReadBookSettings(SettingsTextForBook(text));
  CheckData(file, s, LineOf(lines, "cSettings", "DATA"), out);
  CheckHome(f, file, s, LineOf(lines, "cSettings", "home"), out);

  // Fresh settings supply the fallback values, so the messages quote the defaults the reader of
  // settings really starts from.
  const BookSettings defaults;
  // The least values are 100 pixels for the window and 1 for a button, so a button size of 0 is an
  // error.
  CheckNumber(file, ini, lines, "cEve", "width", 100, defaults.width, "window width", out);
  CheckNumber(file, ini, lines, "cEve", "height", 100, defaults.height, "window height", out);
  CheckNumber(file, ini, lines, "cTool", "buttonwidth", 1, defaults.buttonWidth, "button width",
              out);
  CheckNumber(file, ini, lines, "cTool", "buttonheight", 1, defaults.buttonHeight, "button height",
              out);
  CheckBool(file, ini, lines, "cEve", "bookmark", "no page is remembered", out);
  CheckBool(file, ini, lines, "cEve", "keepwindow", "the window opens at the book's size", out);
  CheckBool(file, ini, lines, "PFiles", "UseTOC", "the book has no contents", out);
  CheckBool(file, ini, lines, "PFiles", "UseTOCauto", "the contents panel starts closed", out);
  CheckColour(file, ini, lines, "bgColor", out);
  CheckColour(file, ini, lines, "txColor", out);
  CheckInterval(file, ini, lines, s, out);
  CheckContradictions(f, file, s, lines, out);
  CheckPictureTotal(f, s, out);
  CheckToolbar(file, s, out);
}

}  // namespace ebook::tool
