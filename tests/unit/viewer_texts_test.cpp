// The texts a book sets for the viewer's own words ([cText]): read with the
// other settings, filled in without a formatter, and the missing-page notice
// in the book's words.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/FillIn.h"
#include "delivery/MissingPage.h"
#include "settings/BookSettings.h"

namespace ebook {
namespace {

TEST(FillIn, PutsTheValueWhereTheDirectiveIsAndNothingElse) {
  const struct {
    const char* text;
    char directive;
    const char* value;
    const char* expected;
  } cases[] = {
      {"%d Pages found", 'd', "4", "4 Pages found"},
      {"%d pages trouv\xC3\xA9"
       "es",
       'd', "12",
       "12 pages trouv\xC3\xA9"
       "es"},
      {"Found: %d", 'd', "0", "Found: 0"},
      {"%d of %d", 'd', "3", "3 of 3"},          // every directive
      {"Pages found", 'd', "4", "Pages found"},  // none: kept whole
      {"", 'd', "4", ""},
      {"100%", 'd', "4", "100%"},                // a '%' at the end
      {"%s %n %x %%", 'd', "4", "%s %n %x %%"},  // other directives stay as written
      {"%%d", 'd', "4", "%4"},                   // no escapes: the second '%' starts one
      {"%D", 'd', "4", "%D"},
      {"%d", 'd', "%d%s", "%d%s"},  // the value is not filled in again
      {"No page %s here", 's', "<b>X</b>", "No page <b>X</b> here"},
      {"%s%s", 's', "ab", "abab"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillIn(c.text, c.directive, c.value), c.expected) << c.text;
}

TEST(ViewerTexts, TheBookSetsThemAndAMissingKeyKeepsTheViewersOwn) {
  const ViewerTexts own;
  EXPECT_EQ(ReadBookSettings("").texts.found, "%d Pages found");
  EXPECT_EQ(ReadBookSettings("[cInfo]\r\ntitle=X\r\n").texts.contents, "Table of Contents");

  const BookSettings s = ReadBookSettings(
      "[ctext]\r\nContents=Table des mati\xC3\xA8res\r\nsearch=Recherche\r\n"
      "found=%d pages trouv\xC3\xA9"
      "es\r\nmissing=Le livre n'a pas la page %s.\r\n"
      "FINDNEXT=&Suivant\r\npreview=Aper\xC3\xA7u\r\n");
  EXPECT_EQ(s.texts.contents, "Table des mati\xC3\xA8res");
  EXPECT_EQ(s.texts.search, "Recherche");
  EXPECT_EQ(s.texts.found,
            "%d pages trouv\xC3\xA9"
            "es");
  EXPECT_EQ(s.texts.missing, "Le livre n'a pas la page %s.");
  EXPECT_EQ(s.texts.findnext, "&Suivant");
  EXPECT_EQ(s.texts.preview, "Aper\xC3\xA7u");
  EXPECT_EQ(s.texts.index, own.index);
  EXPECT_EQ(s.texts.leftout, own.leftout);
  EXPECT_EQ(s.texts.cancel, own.cancel);
  // An empty value is the book's: a blank title.
  EXPECT_EQ(ReadBookSettings("[cText]\r\nsearch=\r\n").texts.search, "");

  // check knows what the viewer reads.
  std::set<std::string> keys;
  for (const SettingsKey& k : BookSettingsKeys()) keys.insert(k.section + "." + k.key);
  for (const char* key : {"cText.contents", "cText.found", "cText.filter", "cText.contentsfilter",
                          "cText.missing", "cText.findnext", "cText.close"})
    EXPECT_TRUE(keys.count(key)) << key;
}

TEST(ViewerTexts, TheMissingPageInTheBooksWords) {
  const struct {
    const char* wording;
    const char* name;
    const char* body;   // the paragraph shown
    const char* title;  // the page's title
  } cases[] = {
      {"Le livre n'a pas la page %s.", "GONE.HTM",
       "<p>Le livre n'a pas la page <b>GONE.HTM</b>.</p>",
       "<title>Le livre n'a pas la page GONE.HTM.</title>"},
      // The book's text is text: markup in it shows as written.
      {"<i>Absent</i> & %s", "a<b>.htm",
       "<p>&lt;i&gt;Absent&lt;/i&gt; &amp; <b>a&lt;b&gt;.htm</b></p>",
       "<title>&lt;i&gt;Absent&lt;/i&gt; &amp; a&lt;b&gt;.htm</title>"},
      // No %s: the text alone; stray directives as written.
      {"Page absente %d %n 50%", "X.HTM", "<p>Page absente %d %n 50%</p>",
       "<title>Page absente %d %n 50%</title>"},
      // A windows-1252 book's wording and name come out in UTF-8.
      {"\xC9t\xE9 : %s", "\xC9T\xC9.HTM", "<p>\xC3\x89t\xC3\xA9 : <b>\xC3\x89T\xC3\x89.HTM</b></p>",
       "<title>\xC3\x89t\xC3\xA9 : \xC3\x89T\xC3\x89.HTM</title>"},
  };
  for (const auto& c : cases) {
    const std::string page = MissingPageNotice(c.name, c.wording);
    EXPECT_NE(page.find(c.body), std::string::npos) << page;
    EXPECT_NE(page.find(c.title), std::string::npos) << page;
    EXPECT_EQ(page.find("not in the book"), std::string::npos) << page;
  }
  // An empty wording, and the process's wording for the one-argument form.
  EXPECT_NE(MissingPageNotice("A.HTM", "").find("not in the book"), std::string::npos);
  UseMissingPageWording("Absente : %s");
  EXPECT_NE(MissingPageNotice("A.HTM").find("Absente : <b>A.HTM</b>"), std::string::npos);
  UseMissingPageWording("");
  EXPECT_NE(MissingPageNotice("A.HTM").find("not in the book"), std::string::npos);
}

}  // namespace
}  // namespace ebook
