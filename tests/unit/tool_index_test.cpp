// The tool's keyword index: drafted from a Devhelp file's keywords or a
// generator's index pages, and the check of an author's index.txt, on small
// source folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "IndexDraft.h"
#include "PageIndex.h"
#include "SourceChecks.h"
#include "SourceFolder.h"
#include "TestPlatform.h"
#include "common/FileIo.h"

namespace ebook::tool {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Writes the files and scans them. The caller owns the scratch folder, so the files are still
// there when the returned SourceFolder is handed on to the readers and checks.
SourceFolder FolderOf(const test::ScratchFolder& scratch, const Files& files) {
  for (const auto& [relative, content] : files) {
    const std::filesystem::path path = scratch.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path, content);
  }
  // What the scan itself reports is dropped, so a test of a later check sees that check's findings
  // alone.
  Findings ignored;
  return ScanSourceFolder(scratch.path(), {}, ignored);
}

// Leaves out whether a finding is an error, a warning or a note; a test that cares has to ask for
// it separately. The findings keep the order they are held in.
std::string Lines(const Findings& findings) {
  std::string out;
  for (const Finding& f : findings.all())
    out += f.file + ":" + std::to_string(f.line) + ": " + f.message + "\n";
  return out;
}

TEST(ToolIndex, DraftsFromDevhelpKeywords) {
  test::ScratchFolder scratch("ebook-index");
  // Eight keywords are given and five lines come out: the repeated Widget row is merged, and the
  // one linking to missing.html and the one with a blank name are dropped. The TAB inside the
  // "clicked" name has to become a space, because in the draft a TAB parts the keyword from its
  // page. Links are read from api/, where the index lies.
  const SourceFolder folder = FolderOf(
      scratch,
      {{"index.html", "<title>T</title>"},
       {"api/w.html", "<title>W</title>"},
       {"api/v.html", "<title>V</title>"},
       {"api/lib.devhelp2",
        "<?xml version=\"1.0\"?><book link=\"../index.html\"><chapters><sub name=\"W\" "
        "link=\"w.html\"/></chapters><functions>"
        "<keyword type=\"function\" name=\"widget_show ()\" link=\"w.html#widget-show\"/>"
        "<keyword type=\"struct\" name=\"Widget\" link=\"w.html\"/>"
        "<keyword type=\"member\" name=\"Widget\" link=\"v.html#Widget\"/>"
        "<keyword type=\"member\" name=\"Widget\" link=\"v.html#Widget\"/>"
        "<keyword type=\"signal\" name=\"The &quot;clicked&quot;\tsignal\" link=\"v.html#c\"/>"
        "<keyword type=\"function\" name=\"gone\" link=\"missing.html\"/>"
        "<keyword type=\"function\" name=\"  \" link=\"w.html\"/>"
        "<function name=\"apple\" link=\"v.html#apple\"/>"
        "</functions></book>"}});
  const IndexDraft draft = DraftKeywordIndex(folder, {});
  // The order ignores letter case, so "apple" comes before "The". The two Widget lines have the
  // same keyword and are ordered by their links, v.html before w.html.
  EXPECT_EQ(draft.text,
            "apple\tapi/v.html#apple\n"
            "The \"clicked\" signal\tapi/v.html#c\n"
            "Widget\tapi/v.html#Widget\n"
            "Widget\tapi/w.html\n"
            "widget_show ()\tapi/w.html#widget-show\n");
  EXPECT_EQ(draft.note,
            "index.txt: 5 keywords of api/lib.devhelp2 (2 that name no page of the folder left "
            "out)");
}

TEST(ToolIndex, NoDraftWithoutKeywords) {
  test::ScratchFolder scratch("ebook-index");
  // This index has a chapter but no keywords. Chapters belong to the contents and must not be
  // taken for index entries.
  const SourceFolder folder =
      FolderOf(scratch, {{"index.html", "<title>T</title>"},
                         {"a.devhelp2",
                          "<book><chapters><sub name=\"T\" link=\"index.html\"/>"
                          "</chapters></book>"}});
  EXPECT_EQ(DraftKeywordIndex(folder, {}).text, "");
}

// Wraps list items in the table class that marks a Sphinx index. Without that class a page counts
// as an ordinary one, as the genindex.html of bare letter links does below.
std::string SphinxPage(const std::string& entries) {
  return "<title>Index</title><table class=\"indextable\"><tr><td><ul>" + entries +
         "</ul></td></tr></table>";
}

// One texinfo row: the entry's link with a colon after it, then the section column. The link to
// x.html stands for the section and must not turn up in a draft.
std::string Row(const std::string& link, const std::string& name) {
  return "<tr><td></td><td valign=\"top\"><a href=\"" + link + "\">" + name +
         "</a>:</td><td><a href=\"x.html\">Section</a></td></tr>";
}

// A folder with the exact draft and the note that goes with it, which says where the keywords came
// from and how many were left out.
struct SourceCase {
  const char* what;
  Files files;
  std::string text, note;
};

TEST(ToolIndex, DraftsFromEachGeneratorsIndexPages) {
  // In the first case Bar's page is missing, but it stays as a heading because its sub keyword has
  // one. The count is then 3 keywords, abort(), b() and (in os), with Bar and a() as the 2 left
  // out. Between sources the larger index wins, 2 keywords over 1, and at 1 to 1 the Devhelp file
  // does. genindex-all.html replaces the letter pages instead of adding to them. In the texinfo
  // case the two rows for f become one, and Other.html is not read, as its only entry links to a
  // page and not to an index anchor.
  const SourceCase cases[] = {
      {"Sphinx's letter pages beside a genindex.html of letters; a sub keyword keeps the "
       "keyword whose page is missing as its heading",
       {{"index.html", "<title>T</title>"},
        {"lib/os.html", "<title>os</title>"},
        {"genindex.html", "<a href=\"genindex-A.html\">A</a> <a href=\"genindex-B.html\">B</a>"},
        {"genindex-B.html", SphinxPage("<li><a href=\"lib/os.html#b\">b()</a></li>"
                                       "<li><a href=\"gone.html#Bar\">Bar</a><ul><li><a "
                                       "href=\"lib/os.html#bar\">(in os)</a></li></ul></li>")},
        {"genindex-A.html",
         SphinxPage("<li><a href=\"lib/os.html#os.abort\">abort()</a></li><li><a "
                    "href=\"gone.html#a\">a()</a></li>")}},
       "abort()\tlib/os.html#os.abort\n"
       "b()\tlib/os.html#b\n"
       "Bar\n"
       "  (in os)\tlib/os.html#bar\n",
       "index.txt: 3 keywords of genindex-A.html and 1 more index page (2 that name no page of "
       "the folder left out)"},
      {"genindex-all.html over the letter pages",
       {{"doc/index.html", "<title>T</title>"},
        {"doc/genindex-all.html", SphinxPage("<li><a href=\"index.html#t\">t</a></li>")},
        {"doc/genindex-A.html", SphinxPage("<li><a href=\"index.html#a\">a</a></li>")}},
       "t\tdoc/index.html#t\n",
       "index.txt: 1 keyword of doc/genindex-all.html"},
      {"on a tie, a Devhelp file's keywords over Sphinx's index",
       {{"index.html", "<title>T</title>"},
        {"genindex.html", SphinxPage("<li><a href=\"index.html#s\">s</a></li>")},
        {"b.devhelp2",
         "<book><functions><keyword name=\"d\" link=\"index.html#d\"/></functions></book>"}},
       "d\tindex.html#d\n",
       "index.txt: 1 keyword of b.devhelp2"},
      {"the index with the most keywords: the manual's over a Javadoc tree's within it",
       {{"index.html", "<title>T</title>"},
        {"genindex.html",
         SphinxPage("<li><a href=\"index.html#s\">s</a></li><li><a href=\"index.html#t\">t</a>"
                    "</li>")},
        {"java/index-all.html", "<dl><dt><a href=\"../index.html#j\">j</a></dt></dl>"}},
       "s\tindex.html#s\nt\tindex.html#t\n",
       "index.txt: 2 keywords of genindex.html"},
      {"Javadoc's split index: one keyword named in two classes",
       {{"api/p/A.html", "<title>A</title>"},
        {"api/p/B.html", "<title>B</title>"},
        {"api/index-files/index-2.html",
         "<dl class=\"index\"><dt><a href=\"../p/B.html\">B</a> - Class in p</dt></dl>"},
        {"api/index-files/index-1.html",
         "<dl class=\"index\"><dt><a href=\"../p/B.html#ALL\">ALL</a> - in <a "
         "href=\"../p/B.html\">B</a></dt><dt><a href=\"../p/A.html\">A</a></dt><dt><a "
         "href=\"../p/A.html#ALL\">ALL</a></dt></dl>"}},
       "A\tapi/p/A.html\nALL\tapi/p/A.html#ALL\nALL\tapi/p/B.html#ALL\nB\tapi/p/B.html\n",
       "index.txt: 4 keywords of api/index-files/index-1.html and 1 more index page"},
      {"texinfo's indexes on the pages that link to index anchors",
       {{"index.html", "<title>T</title><a href=\"Intro.html\">Intro</a>"},
        {"Intro.html", "<title>Intro</title><a id=\"index-ABI\"></a><a id=\"index-f\"></a>"},
        {"Concept-Index.html",
         "<table class=\"index-cp\">" + Row("Intro.html#index-ABI", "ABI") + "</table>"},
        {"Function-Index.html", "<table class=\"index-fn\">" +
                                    Row("Intro.html#index-f", "<code>f</code>") +
                                    Row("Intro.html#index-f", "f") + "</table>"},
        {"Other.html", "<table class=\"index-cp\">" + Row("Intro.html", "unread") + "</table>"}},
       "ABI\tIntro.html#index-ABI\nf\tIntro.html#index-f\n",
       "index.txt: 2 keywords of Concept-Index.html and 1 more index page"},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder scratch("ebook-index");
    const SourceFolder folder = FolderOf(scratch, c.files);
    // Unlike the Devhelp test, this one passes a real page index, since the texinfo case depends
    // on which pages link to index anchors.
    const IndexDraft draft = DraftKeywordIndex(folder, ReadPageIndex(folder));
    EXPECT_EQ(draft.text, c.text);
    // The note names the first index page in the order they are read, genindex-A.html even though
    // genindex-B.html is listed before it in the case, and gives the others as a number.
    EXPECT_EQ(draft.note, c.note);
  }
}

TEST(ToolIndex, ChecksAnAuthorsIndex) {
  test::ScratchFolder scratch("ebook-index");
  const SourceFolder folder =
      FolderOf(scratch, {{"index.html", "<title>T</title>"},
                         {"Ch 1/a.html", "<title>A</title>"},
                         {"_book/index.txt",
                          "Apple\tch 1/A.HTML#top\n"  // any letter case finds the page
                          "Heading\n"                 // heads nothing
                          "Fruit\n"
                          "  pear\tpear.html\n"         // missing
                          "  plum\tpear.html#plum\n"    // the same page: counted
                          "        deep\tindex.html\n"  // too deep
                          "\tindex.html\n"}});          // no keyword
  Findings findings;
  CheckKeywordIndex(folder, findings);
  EXPECT_EQ(Lines(findings),
            "_book/index.txt:6: is indented more than one level below the keyword before it; "
            "read as one level below\n"
            "_book/index.txt:7: has no keyword before its TAB; indent with two spaces per level\n"
            "_book/index.txt:2: names no page and heads no sub keywords: put a TAB between the "
            "keyword and the page name\n"
            "_book/index.txt:4: names the page pear.html, which is not in the book (1 other "
            "line does too)\n");
  // Lines() does not show severity, so this is what makes sure that none of these faults counts as
  // an error.
  EXPECT_EQ(findings.errors(), 0u);
}

}  // namespace
}  // namespace ebook::tool
