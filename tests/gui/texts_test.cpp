// A book in French: the viewer's own words ([cText]) in every window of ours,
// and the English ones kept where the book sets none.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <set>
#include <string>

#include "../support/TestBook.h"
#include "Viewer.h"
#include "common/ui/FlatButton.h"
#include "delivery/ui/gtk/PrintPreview.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"
#include "search/ui/SearchPanel.h"
#include "viewer/ui/SidePanel.h"

namespace ebook::gui {
namespace {

using test::AllButtons;

// Opens small books in a Viewer and compares the words shown in the side panel, search panel, find
// dialog, print preview and missing-page text with those in the book's settings. Both tests use
// the same pages and differ only in the settings passed to Book(). Dialogs and page text are
// polled with RunUntil, since they appear while events are being handled, and each dialog is
// closed and seen gone before the next step. The literals break after \xA9 because a hex escape
// swallows following hex digits: the "e" of "es" would join it.
constexpr char kFrench[] =
    "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"
    "[search]\r\n1=Chercher dans cette page :\r\n2=Chercher ici\r\n"
    "3=Chercher dans tout le livre :\r\n4=Pages trouv\xC3\xA9"
    "es :\r\n5=Fermer\r\n"
    "[cText]\r\ncontents=Table des mati\xC3\xA8res\r\nsearch=Recherche\r\n"
    "found=%d pages trouv\xC3\xA9"
    "es (100%)\r\n"
    "missing=Ce livre ne contient pas la page %s.\r\n"
    "find=Rechercher dans la page\r\nfindwhat=Rechercher :\r\nwholeword=Mot entier\r\n"
    "matchcase=Respecter la casse\r\ndirection=Sens\r\nup=Haut\r\ndown=Bas\r\n"
    "findnext=&Suivant\r\ncancel=&Annuler\r\n"
    "preview=Aper\xC3\xA7u avant impression\r\nprint=&Imprimer...\r\nclose=&Fermer\r\n";

// The pages are chosen for the checks: "lanterne" stands on two of them, so a search of the whole
// book finds 2, and the link "gone" names PARTI.HTM, which is not among the entries. The contents
// outline is written as title, tab, page.
BookImage Book(const std::string& more) {
  return MakeBook(
      SettingsText(Switches(AllButtons()), "INDEX.HTM", more),
      {{"INDEX.HTM", "<body>lanterne <a id=gone href='PARTI.HTM'>partie</a></body>"},
       {"DEUX.HTM", "<body>une lanterne</body>"},
       {"XTOC.ORVC",
        WriteContentsStream(ParseContentsOutline("Accueil\tINDEX.HTM\nDeux\tDEUX.HTM\n"))}});
}

// While a page is being replaced there may be no body; the empty string then lets a polling caller
// try again instead of meeting a script error.
std::string Text(Viewer& v) {
  return RunScript(v.view(), "document.body ? document.body.innerText : ''");
}

// With EBOOK_TEXTS_SHOT set (a path prefix), the screen as it stands goes to
// PREFIX-what.png, for a person to look at.
void ShotIfAsked(const std::string& what) {
  // Without the variable the function returns at once, so ordinary runs spend no time here.
  if (const char* shot = std::getenv("EBOOK_TEXTS_SHOT")) {
    // The condition never holds, so the wait runs to its limit and leaves time for painting before
    // the capture.
    RunUntil([] { return false; }, 800);
    const std::string file = std::string(shot) + "-" + what + ".png";
    // The result is taken only to satisfy the compiler; a capture that fails does not fail the
    // test.
    const int ignored = std::system(("import -window root '" + file + "'").c_str());
    (void)ignored;
  }
}

// The labels of a window's controls, the choices of its radio boxes too.
std::set<std::string> Labels(wxWindow* window) {
  std::set<std::string> labels;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* choices = dynamic_cast<wxRadioBox*>(child))
      for (unsigned i = 0; i < choices->GetCount(); ++i)
        labels.insert(choices->GetString(i).utf8_string());
    // Text fields are passed over because they hold the reader's input, not words of the viewer.
    if (!dynamic_cast<wxTextCtrl*>(child)) labels.insert(child->GetLabel().utf8_string());
    // The recursion reaches controls inside nested panels. A label found twice stays behind in the
    // temporary set and goes with it.
    labels.merge(Labels(child));
  }
  return labels;
}

TEST(Texts, AFrenchBookSetsTheViewersOwnWords) {
  Viewer v(Book(kFrench));
  ASSERT_TRUE(RunUntil([&] { return Text(v).starts_with("lanterne"); }));
  EXPECT_EQ(v.w().sidePanel().contents().title().GetLabel().utf8_string(),
            "Table des mati\xC3\xA8res");
  ShotIfAsked("contents");

  // The count line: the number where %d is, the '%' after it as written.
  v.w().toolbar().Button(ToolbarCommand::Search).Click();
  SearchPanel& search = v.w().search();
  EXPECT_EQ(search.title().GetLabel(), "Recherche");
  // ChangeValue sets the text without sending a text event, so only the click below starts
  // anything.
  search.queryField().ChangeValue("lanterne");
  wxCommandEvent click(wxEVT_BUTTON, search.searchButton().GetId());
  search.searchButton().GetEventHandler()->ProcessEvent(click);
  // With matches in INDEX.HTM and DEUX.HTM, %d becomes 2, while the "%)" after 100 must come
  // through untouched.
  EXPECT_TRUE(RunUntil([&] {
    return search.statusText().GetLabel().utf8_string() ==
           "2 pages trouv\xC3\xA9"
           "es (100%)";
  })) << search.statusText().GetLabel();
  ShotIfAsked("search");

  v.pane().ShowFindDialog();
  ASSERT_TRUE(RunUntil([&] { return v.webkit().findDialog() != nullptr; }));
  wxFindReplaceDialog* find = v.webkit().findDialog();
  EXPECT_EQ(find->GetTitle(), "Rechercher dans la page");
  const std::set<std::string> labels = Labels(find);
  // GetLabel keeps the mnemonic ampersand, so the two button words are expected with it.
  for (const char* label : {"Rechercher :", "Mot entier", "Respecter la casse", "Sens", "Haut",
                            "Bas", "&Suivant", "&Annuler"})
    EXPECT_TRUE(labels.count(label)) << label;
  // Checks that the book's words replaced the English ones and do not merely stand beside them.
  for (const char* english : {"Search for:", "Whole word", "Match case", "Up", "Down"})
    EXPECT_FALSE(labels.count(english)) << english;
  ShotIfAsked("find");
  find->Close();
  // From here on the pointer find must not be used; the dialog it named is gone.
  ASSERT_TRUE(RunUntil([&] { return v.webkit().findDialog() == nullptr; }));

  v.pane().ShowPrintPreview();
  ASSERT_TRUE(RunUntil([&] { return v.webkit().printPreview() != nullptr; }));
  PrintPreview* preview = v.webkit().printPreview();
  EXPECT_EQ(preview->GetTitle().utf8_string(), "Aper\xC3\xA7u avant impression");
  EXPECT_EQ(preview->printButton()->GetLabel(), "&Imprimer...");
  EXPECT_EQ(preview->closeButton()->GetLabel(), "&Fermer");
  // The preview is closed only after its document has loaded once, so the closing does not cut
  // into a load.
  ASSERT_TRUE(RunUntil([&] { return preview->loads() >= 1; }));
  preview->Close();
  ASSERT_TRUE(RunUntil([&] { return v.webkit().printPreview() == nullptr; }));

  // The missing page in the book's words.
  RunScript(v.view(), "document.getElementById('gone').click(); 1");
  // The link leads to PARTI.HTM, and that name must stand where the settings have %s.
  EXPECT_TRUE(RunUntil([&] {
    return Text(v).find("Ce livre ne contient pas la page PARTI.HTM.") != std::string::npos;
  })) << Text(v);
  ShotIfAsked("missing");
}

TEST(Texts, ABookWithoutThemKeepsTheViewersWords) {
  // The same contents switches as the French book, but no [cText] or [search] section, so the
  // words checked below can't come from the settings.
  Viewer v(Book("[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"));
  ASSERT_TRUE(RunUntil([&] { return Text(v).starts_with("lanterne"); }));
  EXPECT_EQ(v.w().sidePanel().contents().title().GetLabel(), "Table of Contents");
  EXPECT_EQ(v.w().search().title().GetLabel(), "Search");
  v.pane().ShowFindDialog();
  ASSERT_TRUE(RunUntil([&] { return v.webkit().findDialog() != nullptr; }));
  EXPECT_EQ(v.webkit().findDialog()->GetTitle(), "Find");
  EXPECT_TRUE(Labels(v.webkit().findDialog()).count("Search for:"));
  v.webkit().findDialog()->Close();
  ASSERT_TRUE(RunUntil([&] { return v.webkit().findDialog() == nullptr; }));
  RunScript(v.view(), "document.getElementById('gone').click(); 1");
  EXPECT_TRUE(RunUntil([&] { return Text(v).find("not in the book") != std::string::npos; }));
}

}  // namespace
}  // namespace ebook::gui
