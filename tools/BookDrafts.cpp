/*
 * Builds the text of a first settings.ini and contents.txt for a folder that lacks one or both.
 * DraftMissing drives it: DraftHome picks the page to start from, and an empty answer ends the
 * work with empty drafts. The contents are drafted next, because the name found there is the first
 * choice for the book's title, and DraftSettings then writes that title and home page into the
 * settings. Nothing is written to disk here; the texts and a note on each go back to the caller.
 */
#include "BookDrafts.h"

#include "ContentsDraft.h"
#include "common/AsciiText.h"
#include "common/Counted.h"
#include "common/Utf8Path.h"
#include "settings/BookSettings.h"
#include "settings/NamedSwitches.h"

namespace ebook::tool {

namespace {

// One line of text for an INI value: no line breaks, no leading blanks.
std::string OneLine(const std::string& text) {
  // The cast matters for UTF-8: where char is signed, bytes from 0x80 up are negative, would count
  // as below 32 and turn into blanks. Each control byte becomes one blank, so "A\r\nB" gives "A",
  // two blanks, "B".
  std::string out;
  for (const char c : text) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  return std::string(TrimControl(out));
}

// [cText], every key a comment holding the viewer's own text, straight from
// the settings reader.
std::string TextDrafts() {
  std::string t =
      "\r\n[cText]\r\n; the texts the viewer draws, in the book's language: remove the ';' "
      "to set one.\r\n; found: %d is the number of pages; missing: the page shown for a page "
      "the book lacks,\r\n; %s is its name (empty: the viewer's own notice)\r\n";
  constexpr std::string_view kSection = "cText.";
  // Reading an empty text leaves each setting at its default, so these lines carry the viewer's
  // own wording. The section prefix is cut and a ';' put in front: a line starting "cText.found"
  // is written starting ";found".
  for (const std::string& line : ReadSettingsLines(""))
    if (line.starts_with(kSection)) t += ";" + line.substr(kSection.size()) + "\r\n";
  return t;
}

}  // namespace

std::string DraftSettings(const std::string& title, const std::string& home,
                          const std::string& author, const std::string& about) {
  // Every key the viewer reads, each under a line saying what it does:
  // toolbar, contents, search and bookmark on, a sizeable centred window
  // that reopens as the reader left it.
  std::string t =
      "; Drafted by ebook-tool; edit freely. Lines starting with ';' are comments.\r\n"
      "; Colours are a name (clBtnFace, clWhite, clNavy, clMaroon...) or $00BBGGRR.\r\n"
      "[cSettings]\r\n; the page the book opens on\r\nhome=" +
      home + "\r\n\r\n[switches]\r\n; pack turns these into the DATA string\r\n";
  // Written from the switch table, so a switch added there is drafted too, with its choices in the
  // comment line and its drafted value below.
  for (const NamedSwitch& sw : NamedSwitches())
    t += "; " + std::string(sw.comment) + ": " + ChoiceNames(sw) + "\r\n" + std::string(sw.name) +
         "=" + std::string(sw.drafted) + "\r\n";
  // Title, author and about pass through OneLine, since a line break inside one would end the
  // value and leave the rest as a settings line of its own.
  t += "\r\n[cNav]\r\n; seconds between pages with auto-advance on\r\ninterval=0\r\n\r\n"
       "[cEve]\r\n; a message shown at start, before the first page (empty: none)\r\nstart=\r\n"
       "; a message shown at closing (empty: none)\r\nclose=\r\n"
       "; the window's width in pixels\r\nwidth=1000\r\n"
       "; the window's height in pixels\r\nheight=720\r\n"
       "; 1: reopen at the page last read, with the zoom and side panel kept\r\nbookmark=1\r\n"
       "; 1: reopen with the window's last place and size instead of width and height\r\n"
       "keepwindow=1\r\n\r\n"
       "[cInfo]\r\n; the window's caption, the About box's first line and the bookmark's name\r\n"
       "title=" +
       OneLine(title) +
       "\r\n; the book's number, beside the title in the About box and the bookmark's name\r\n"
       "enumber=\r\n; shown in the About box\r\nauthor=" +
       OneLine(author) +
       "\r\n; shown in the About box\r\nemail=\r\n"
       "; shown in the About box\r\nweb=\r\n; the About box's text\r\nabout=" +
       OneLine(about) +
       "\r\n\r\n"
       "[cTool]\r\n; the address a click on the logo opens\r\nlogoURL=\r\n"
       "; the toolbar's colour (empty: the desktop's)\r\nbgColor=\r\n"
       "; the buttons' caption colour (empty: the desktop's)\r\ntxColor=\r\n"
       "; a toolbar button's height in pixels\r\nbuttonheight=45\r\n"
       "; a toolbar button's width in pixels\r\nbuttonwidth=48\r\n"
       "; the captions of Back, Next, Reload, Home, Stop, Search, Print, About, Exit, "
       "Contents\r\n"
       "BL1=Back\r\nBL2=Next\r\nBL3=Reload\r\nBL4=Home\r\nBL5=Stop\r\nBL6=Search\r\n"
       "BL7=Print\r\nBL8=About\r\nBL9=Exit\r\nBL10=Contents\r\n\r\n"
       "[search]\r\n; the search panel's texts: this page's label and button, all pages' "
       "label, the results' label, the close button's hint\r\n"
       "1=Find on this page:\r\n2=Find on page\r\n3=Search the whole book for:\r\n"
       "4=Pages found:\r\n5=Close\r\n"
       "; 1: results ranked (title first, then how often the words occur); 0: in book order\r\n"
       "rank=1\r\n\r\n"
       "[PFiles]\r\n; 1: the book has contents (_book/contents.txt)\r\nUseTOC=1\r\n"
       "; 1: the contents panel is open at start\r\nUseTOCauto=1\r\n";
  return t + TextDrafts();
}

std::string DraftHome(const SourceFolder& folder) {
  // Only with both files present is there nothing to draft. With contents.txt alone, `home` stays
  // empty and HomePage chooses; with settings.ini alone, its home page is handed to HomePage.
  if (folder.bookFiles.count("settings.ini") && folder.bookFiles.count("contents.txt")) return {};
  std::string home;
  if (folder.bookFiles.count("settings.ini")) {
    Findings ignored;  // check reports these
    home = ReadBookSettings(ReadSettingsText(folder, ignored)).home;
  }
  return HomePage(folder, home);
}

BookDrafts DraftMissing(const SourceFolder& folder, const PageIndex& index) {
  BookDrafts drafts;
  const std::string home = DraftHome(folder);
  if (home.empty()) return drafts;  // nothing to draft, or no HTML page to draft from
  // The contents first: the name the pages' titles share titles the book.
  const ContentsDraft draft = DraftContents(folder, index, home);
  if (!folder.bookFiles.count("settings.ini")) {
    const PageInfo* info = index.Find(folder, home);
    // The title falls back in steps: the name the pages share, the home page's own title if the
    // index has that page, then the folder's name.
    std::string title = !draft.name.empty() ? draft.name : info ? info->facts.title : std::string();
    // The path is made canonical first, because a root such as "." or one ending in a slash has no
    // usable last part.
    if (title.empty()) title = Utf8Of(fs::weakly_canonical(folder.root).filename());
    drafts.settings = DraftSettings(title, home);
    drafts.notes.push_back("settings.ini: opens on " + home + ", titled \"" + OneLine(title) +
                           "\", with the toolbar, contents, search and bookmark");
  }
  // Tested apart from settings.ini, so either file can be drafted alone; when the folder has its
  // own contents, the outline made above served only for the title.
  if (!folder.bookFiles.count("contents.txt")) {
    drafts.contents = draft.outline;
    drafts.notes.push_back("contents.txt: " + Counted(draft.listed, "page", "pages") +
                           " in the order of " + draft.source + ", " +
                           std::to_string(draft.unreached) + " that no link reaches last");
  }
  return drafts;
}

}  // namespace ebook::tool
