#include "BookDrafts.h"

#include "ContentsDraft.h"
#include "common/AsciiText.h"
#include "common/Utf8Path.h"
#include "settings/BookSettings.h"

namespace ebook::tool {

namespace {

// One line of text for an INI value: no line breaks, no leading blanks.
std::string OneLine(const std::string& text) {
  std::string out;
  for (const char c : text) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  return std::string(TrimControl(out));
}

}  // namespace

std::string DraftSettings(const std::string& title, const std::string& home,
                          const std::string& author, const std::string& about) {
  // Buttons Back to Contents on, the built-in logo, pages served from memory,
  // Back and Next through the browser history (so the bookmark counts), a
  // sizeable centred window.
  return "; Drafted by ebook-tool; edit freely. The switches of DATA and every key\r\n"
         "; are explained in the sample book's _book/settings.ini.\r\n"
         "[cSettings]\r\n"
         "DATA=1111111111000000000000000000201110\r\n"
         "home=" +
         home +
         "\r\n\r\n"
         "[cEve]\r\nstart=\r\nclose=\r\nwidth=1000\r\nheight=720\r\nbookmark=1\r\n\r\n"
         "[cInfo]\r\ntitle=" +
         OneLine(title) + "\r\nenumber=\r\nauthor=" + OneLine(author) +
         "\r\nemail=\r\nweb=\r\nabout=" + OneLine(about) +
         "\r\n\r\n"
         "[cTool]\r\nBL1=Back\r\nBL2=Next\r\nBL3=Reload\r\nBL4=Home\r\nBL5=Stop\r\nBL6=Search\r\n"
         "BL7=Print\r\nBL8=About\r\nBL9=Exit\r\nBL10=Contents\r\n\r\n"
         "[search]\r\n1=Find on this page:\r\n2=Find on page\r\n3=Search the whole book for:\r\n"
         "4=Pages found:\r\n5=Close\r\n\r\n"
         "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n";
}

BookDrafts DraftMissing(const SourceFolder& folder, const PageIndex& index) {
  BookDrafts drafts;
  std::string home;
  if (folder.bookFiles.count("settings.ini")) {
    Findings ignored;  // check reports these
    home = ReadBookSettings(ReadSettingsText(folder, ignored)).home;
  }
  home = HomePage(folder, home);
  if (home.empty()) return drafts;  // no HTML page: nothing to draft from
  if (!folder.bookFiles.count("settings.ini")) {
    const PageInfo* info = index.Find(folder, home);
    std::string title = info ? info->facts.title : std::string();
    if (title.empty()) title = Utf8Of(fs::weakly_canonical(folder.root).filename());
    drafts.settings = DraftSettings(title, home);
    drafts.notes.push_back("settings.ini: opens on " + home + ", titled \"" + OneLine(title) +
                           "\", with the toolbar, contents, search and bookmark");
  }
  if (!folder.bookFiles.count("contents.txt")) {
    const ContentsDraft draft = DraftContents(folder, index, home);
    drafts.contents = draft.outline;
    drafts.notes.push_back("contents.txt: " + std::to_string(draft.listed) +
                           " pages in the order of " + draft.source + ", " +
                           std::to_string(draft.unreached) + " that no link reaches last");
  }
  return drafts;
}

}  // namespace ebook::tool
