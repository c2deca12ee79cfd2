/*
 * Compares two ways of reading the facts of an HTML page: ReadFactsFromTags, which works from the
 * tags alone, and the full parser. The tag reader returns false for a page it cannot read
 * faithfully, and ReadHtmlPage must give the parser's result in both cases. Describe turns each
 * reading into text, so one string comparison covers all the facts it lists. The tests exist only
 * in builds where EBOOK_HTML_PARSER is nonzero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/FileIo.h"
#include "html/HtmlPage.h"
#include "html/PageTokens.h"

namespace ebook {
namespace {

#if EBOOK_HTML_PARSER

// Facts as one comparable text: the title, each reference with its line,
// each relation, each anchor.
std::string Describe(const HtmlPageFacts& facts) {
  std::string out = "title=" + facts.title + (facts.redirects ? " redirects\n" : "\n");
  for (const PageReference& r : facts.references)
    out += r.address + "@" + std::to_string(r.line) + "\n";
  for (const PageRelation& r : facts.relations) out += r.rel + ">" + r.address + "\n";
  for (const std::string& a : facts.anchors) out += "#" + a + "\n";
  return out;
}

// The parser's reading of the whole page, the reference the tags must give.
std::string ByParser(std::string_view page) {
  return Describe(ReadHtmlPage(page, std::string::npos, 0));
}

// Pages the tag reader reads itself, as the parser does.
TEST(PageTokensTest, ReadsWhatTheParserReads) {
  // No expected facts are written out: the parser's reading is the expectation, so a new case
  // needs only its markup. The line breaks inside tags and values test the line counting.
  const char* const pages[] = {
      "<html><head><title>  A &amp; B &#8212;\n c &copy; </title>"
      "<link rel=\"Next Start\" href=\" b.htm \"><link rel=up>"
      "<style>a { background: url(x.png) }\n@import 'y.css';</style></head>"
      "<body background=\"bg.gif\"><a href=\"q.htm?a=1&b=2&amp;c=3\">q</a>"
      "<img src=\"a.png\" srcset=\"s1.png 1x,\n s2.png 2x\" alt='>'>"
      "<div style=\"color:red;\nbackground:url('d.png')\">d</div>"
      "<meta http-equiv=Refresh content=\"5; URL='next.htm'\"></body></html>",
      "<meta http-equiv=refresh content=\"0;index.html\"><link rev=made href=\"me@host\">"
      "<a accesskey=u href=\"up.html\">Up</a><a rel=UP href=\"second.html\">",
      "<a\nhref\n=\n\"late.htm\">x</a><a href=unquoted.htm>y</a>",
      "<p>text <script>document.write('<a href=\"no.htm\">');</script><a href=\"yes.htm\">",
      "<!-- <a href=\"comment.htm\"> --><!--><a href=\"after-empty.htm\"><!---->"
      "<!DOCTYPE html><?pi <a href=no.htm>?><a href=\"after.htm\">",
      "<title>first</title><p><title>second</title>",
      "<textarea><a href=\"in-text.htm\"></textarea><a href=\"out.htm\">",
      "<table><tr><td background=\"cell.gif\"><a href=\"c.htm\">c</a></td></tr>"
      "<caption><a href=\"cap.htm\"></a></caption></table>",
      "<svg><path d=\"M0 0\"/><use xlink:href=\"#icon\"/><image href=\"pic.png\"/></svg><a href=x>",
      "<a href=\"crlf\r\nvalue.htm\">",
      "<a href=\"&#xE9;t&#233;.htm\">",
      "<a href=\"\xEF\xBF\xBD.htm\">",
      "<form><a href=\"f.htm\"></form><form style=\"background:url(f2.png)\"></form>",
      "<a href=\"unclosed.htm\"><a href=\"cut",
      "<h2 id=\"part\">x</h2><a name=\"old\">y</a><p name=\"no\" id=\"\">"
      "<b><a name=\"copied\" href=\"c.htm\"><p>misnested</b>",
  };
  for (const char* page : pages) {
    HtmlPageFacts facts;
    // An assertion, since the facts mean nothing once the tag reader has declined the page. The
    // line table must be built from the same text that is read.
    ASSERT_TRUE(ReadFactsFromTags(page, LineTable(page), facts)) << page;
    EXPECT_EQ(Describe(facts), ByParser(page)) << page;
    EXPECT_EQ(Describe(ReadHtmlPage(page)), ByParser(page)) << page;
  }
}

// Pages whose reading depends on the tree, or on characters the parser
// replaces: the tag reader leaves them to the parser.
TEST(PageTokensTest, LeavesToTheParserWhatOnlyTheTreeReads) {
  // Tags alone would mislead here. The parser moves a link out of a table that has no cell around
  // it, drops a <td> outside a table, and keeps only the first of two href attributes.
  const char* const pages[] = {
      "<table><a href=\"moved.htm\">before the table</a></table>",
      "<td background=\"dropped.gif\">",
      "<p>x<body background=\"merged.gif\">",
      "l<head id>",  // text starts the body, and the <head> after it is dropped
      "<p><html style=\"background:url(h.png)\">",
      "<form><form style=\"background:url(x.png)\">",
      "<select><option><img src=\"dropped.png\"></select>",
      "<svg><title>drawing</title></svg>",
      "<svg><foreignObject><a href=x></a></foreignObject></svg>",
      "<math><mi>x</mi></math>",
      "<frameset><frame src=\"a.htm\"></frameset>",
      "<script><!-- document.write('<script></script>') --></script><a href=\"x.htm\">",
      "<a href=\"&eacute;.htm\">",
      "<a href=\"&#0;.htm\">",
      "<a href=\"\xE9.htm\">",
      "<a href=\"x.htm\">\x01",
      "<template><a href=\"t.htm\"></a></template>",
      "<a href='x.htm' href='dup.htm'>",
      "</><svg></svg><script><a href=o>",
      "<svg><g></g ></svg><script><a href=o>",
  };
  for (const char* page : pages) {
    HtmlPageFacts facts;
    // Declining is the required result, and the facts are not looked at afterwards. ReadHtmlPage
    // must still return the full reading.
    EXPECT_FALSE(ReadFactsFromTags(page, LineTable(page), facts)) << page;
    EXPECT_EQ(Describe(ReadHtmlPage(page)), ByParser(page)) << page;
  }
}

TEST(PageTokensTest, TheSampleBookReadsAsByTheParser) {
  const std::filesystem::path folder = std::filesystem::path(EBOOK_SOURCE_DIR) / "examples";
  std::size_t pages = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string ext = e.path().extension().string();
    // The comparison is exact, so a mixed-case extension such as ".Html" is skipped.
    if (ext != ".HTM" && ext != ".HTML" && ext != ".htm" && ext != ".html") continue;
    const std::string page = ReadWholeFile(e.path());
    EXPECT_EQ(Describe(ReadHtmlPage(page)), ByParser(page)) << e.path();
    ++pages;
  }
  // Without this check, a folder with no matching pages would pass with nothing compared; at least
  // six are needed.
  EXPECT_GT(pages, 5u);
}

#endif  // EBOOK_HTML_PARSER

}  // namespace
}  // namespace ebook
