#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "html/HtmlPage.h"
#include "html/PageCuts.h"

namespace ebook {
namespace {

#if EBOOK_HTML_PARSER

using Refs = std::vector<std::pair<std::string, std::size_t>>;  // address, line

// Turns the references into plain pairs, which EXPECT_EQ can compare and print, in the order the
// reader gave them.
Refs ReferencesOf(std::string_view page) {
  Refs out;
  for (const PageReference& r : ReadHtmlPage(page).references) out.emplace_back(r.address, r.line);
  return out;
}

TEST(HtmlPageTest, AddressesComeOnlyFromAddressAttributesAndStyles) {
  // An empty list means that address-like text must give nothing. Character references are decoded
  // but percent escapes are not: the srcset row splits at commas, drops 1x and 2x, and keeps
  // b%20c.png as written.
  struct Case {
    const char* what;
    const char* page;
    Refs expected;
  } cases[] = {
      {"script text", "<script>var s = '<a href=\"x.htm\">'; if (a<b) src=c;</script><p>t", {}},
      {"script source is an address", "<script src=\"js/app.js\"></script>", {{"js/app.js", 1}}},
      {"comment", "<!-- <img src=\"old.png\"> --><p>", {}},
      {"escaped markup", "<pre>&lt;a href=&quot;sample.htm&quot;&gt;</pre>", {}},
      {"prose and code samples",
       "<p>data=0, mask=1 and src == dst</p><pre>\nif (a &lt; b &amp;&amp; src == dst) "
       "data=0;\n</pre>",
       {}},
      {"markup inside pre is markup", "<pre>\n<a href=\"x\">\n</pre>", {{"x", 2}}},
      {"xmp keeps markup as text", "<xmp><a href=\"x.htm\"></xmp>", {}},
      {"character references decoded",
       "<a href=\"git-web&#45;&#45;browse.html\">x</a><a href='&Eacute;CLAT.HTM'>",
       {{"git-web--browse.html", 1},
        {"\xC3\x89"
         "CLAT.HTM",
         1}}},
      {"ampersand in a query", "<a href=\"p.htm?a=1&amp;b=2\">", {{"p.htm?a=1&b=2", 1}}},
      {"data-* and unknown attributes",
       "<img data-src=\"no.gif\" alt=\"a.htm\" src=yes.gif>",
       {{"yes.gif", 1}}},
      {"srcset candidates",
       "<img srcset=\"a.png 1x, b%20c.png 2x,d.png\">",
       {{"a.png", 1}, {"b%20c.png", 1}, {"d.png", 1}}},
      {"object, video, body",
       "<body background=paper.jpg><object data=\"m.swf\"></object><video poster=p.jpg "
       "src=v.webm>",
       {{"paper.jpg", 1}, {"m.swf", 1}, {"p.jpg", 1}, {"v.webm", 1}}},
      {"style element and attribute",
       "<style>\nbody{background:url( 'Back.GIF' )}\n@import \"more.css\";</style>"
       "<div style=\"background:url(b.png)\">",
       {{"Back.GIF", 2}, {"more.css", 3}, {"b.png", 3}}},
      {"style text outside style", "<p>body{background:url(no.png)}</p>", {}},
      {"meta refresh",
       "<meta http-equiv=\"Refresh\" content=\"0; URL=next.htm\">",
       {{"next.htm", 1}}},
      {"SVG links", "<svg><image xlink:href=\"pic.svg\"/></svg>", {{"pic.svg", 1}}},
      {"broken markup", " href=\"unterminated <a href=\"", {}},
      {"empty and blank addresses", "<a href=\"\"><img src=\"  \">", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReferencesOf(c.page), c.expected) << c.what;
}

TEST(HtmlPageTest, LinesAreThoseOfTheAddress) {
  std::string page = "<html>\r\n<body>\n";
  for (int i = 0; i < 2500; ++i) page += "<p>line</p>\n";
  page += "<p>x <a\nhref=\"far.htm\">x</a>\n<img src=\"a.png\"\n     srcset=\"b.png\">";
  EXPECT_EQ(ReferencesOf(page), (Refs{{"far.htm", 2504}, {"a.png", 2505}, {"b.png", 2506}}));
  // A value that runs over lines is placed where it starts.
  EXPECT_EQ(ReferencesOf("\n<a href=\"\nx.htm\">"), (Refs{{"x.htm", 2}}));
}

// Title content is text, so <b> survives while character references are decoded. The first page
// title wins, and a title inside an SVG drawing does not count.
TEST(HtmlPageTest, TitleIsDecodedTextWithBlanksCollapsed) {
  struct Case {
    const char* page;
    const char* title;
  } cases[] = {
      {"<title>  Git &#8212; the\n  manual &amp; more </title>",
       "Git \xE2\x80\x94 the manual & more"},
      {"<title>a <b>not bold</b></title>", "a <b>not bold</b>"},
      {"<p>no title</p>", ""},
      {"<title>first</title><title>second</title>", "first"},
      {"<svg><title>drawing</title></svg><title>page</title>", "page"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadHtmlPage(c.page).title, c.title) << c.page;
}

TEST(HtmlPageTest, RelationsComeFromLinkElements) {
  // A rel value is split at blanks and lower-cased: "prev start" gives two relations with one
  // address. The rel of the <a> element is left out.
  const HtmlPageFacts facts = ReadHtmlPage(
      "<link rel=\"Next\" href=\"ch2.html\"><link rel=\"prev start\" href=\"index.html\">"
      "<a rel=next href=\"not.html\">x</a><link rel=stylesheet href=\"s.css\">");
  const std::vector<std::pair<std::string, std::string>> expected{{"next", "ch2.html"},
                                                                  {"prev", "index.html"},
                                                                  {"start", "index.html"},
                                                                  {"stylesheet", "s.css"}};
  std::vector<std::pair<std::string, std::string>> got;
  for (const PageRelation& r : facts.relations) got.emplace_back(r.rel, r.address);
  EXPECT_EQ(got, expected);
}

TEST(HtmlPageTest, AnAuthorsAddressInLinkRevIsNoReference) {
  EXPECT_EQ(ReferencesOf("<link rev=\"made\" href=\"docs@lists.example.org\">"
                         "<link rel=\"stylesheet\" rev=\"x\" href=\"s.css\">"),
            (Refs{{"s.css", 1}}));
}

TEST(HtmlPageTest, UpComesAlsoFromTheNavigationsUpLink) {
  struct Case {
    const char* page;
    const char* up;  // "" when none
  };
  const Case cases[] = {
      {"<a accesskey=\"u\" href=\"ch1.html\">Up</a>", "ch1.html"},                    // DocBook
      {"<a href=\"Types.html\" accesskey=\"u\" rel=\"up\">Types</a>", "Types.html"},  // texinfo
      {"<link rel=\"up\" href=\"a.html\"><a rel=\"up\" href=\"b.html\">b</a>", "a.html"},
      {"<a accesskey=\"n\" href=\"next.html\">Next</a>", ""},
      {"<a accesskey=\"u\">Up</a>", ""},
  };
  for (const Case& c : cases) {
    std::string up;
    std::size_t ups = 0;
    for (const PageRelation& r : ReadHtmlPage(c.page).relations)
      if (r.rel == "up") up = r.address, ++ups;
    EXPECT_EQ(up, c.up) << c.page;
    EXPECT_LE(ups, 1u) << c.page;
  }
}

TEST(HtmlPageTest, APageThatRefreshesAtOnceRedirects) {
  struct Case {
    const char* page;
    bool redirects;
  };
  const Case cases[] = {
      {"<meta http-equiv=\"Refresh\" content=\"0; url=Types.html\">", true},
      {"<meta http-equiv=\"refresh\" content=\"0;URL='a.html'\">", true},
      {"<meta http-equiv=\"refresh\" content=\"30; url=a.html\">", false},  // a slide show
      {"<meta http-equiv=\"refresh\" content=\"0\">", false},               // reloads itself
      {"<meta http-equiv=\"Refresh\" content=\"0;index.html\">", true},     // as Javadoc writes it
      {"<meta name=\"refresh\" content=\"0; url=a.html\">", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadHtmlPage(c.page).redirects, c.redirects) << c.page;
}

TEST(HtmlPageTest, ListedLinksKeepTheirNestingAndList) {
  const std::vector<ListedLink> links = ReadListedLinks(
      "<a href=\"top.html\">not listed</a>"
      "<ol class=\"chapter\"><li><a href=\"a.html\"><b>1.</b>  A\n page</a></li>"
      "<li><ol><li><a href=\"a1.html\">A one</a></li></ol></li></ol>"
      "<dl><dt><a href=\"b.html\">B</a></dt><dd><dl><dt><a href=\"b1.html\">B1</a></dl></dd></dl>");
  std::vector<std::tuple<std::string, std::string, std::size_t, std::size_t>> got;
  for (const ListedLink& l : links) got.emplace_back(l.address, l.text, l.depth, l.list);
  const decltype(got) expected{{"a.html", "1. A page", 1, 0},
                               {"a1.html", "A one", 2, 0},
                               {"b.html", "B", 1, 1},
                               {"b1.html", "B1", 2, 1}};
  EXPECT_EQ(got, expected);
}

TEST(HtmlPageTest, PagesThatAreNotUtf8KeepTheirBytes) {
  // Byte C9 followed by "C" is not valid UTF-8 and must come back unchanged, not as a replacement
  // character. The literal is split because a hex escape would take the following C as another
  // digit.
  EXPECT_EQ(ReferencesOf("<a href=\"\xC9"
                         "CLAT.HTM\">"),
            (Refs{{"\xC9"
                   "CLAT.HTM",
                   1}}));
}

TEST(HtmlPageTest, DeepNestingAndLongPagesCostNoStack) {
  std::string page;
  // None of these is closed, so the link sits 200000 levels deep; code that recursed once per
  // level would need that many stack frames.
  for (int i = 0; i < 200000; ++i) page += "<div>";
  page += "<a href=\"deep.htm\">";
  EXPECT_EQ(ReferencesOf(page), (Refs{{"deep.htm", 1}}));
}

TEST(HtmlPageTest, StyleSheetsGiveUrlsAndImportsWithLines) {
  std::vector<std::pair<std::string, std::size_t>> got;
  for (const PageReference& r :
       ReadStyleSheet("a{src: x}\nb{background:url(\"f.woff\")}\n@import 'c.css';\nurl("))
    got.emplace_back(r.address, r.line);
  EXPECT_EQ(got, (Refs{{"f.woff", 2}, {"c.css", 3}}));
}

// Markup that a piece read alone would read otherwise than the whole page
// does, each block followed by a cut-worthy <p>: a large page made of them
// gives the findings of one read of the whole.
TEST(HtmlPageTest, LargePagesReadInPiecesFindWhatTheWholePageHolds) {
  const char* const blocks[] = {
      "<p><a href=\"plain.htm\">a</a> <img src='pic.png' srcset=\"a.png 1x, b.png 2x\">",
      "<script>var s = '<p><a href=\"in-script.htm\">';</script>",
      "<!-- <p><a href=\"in-comment.htm\"> -->",
      "<style>p { background: url(bg.png) }</style><div style=\"background:url(div.png)\">x</div>",
      "<table><tr><td><a href=\"cell.htm\">c</a></td></tr><p><a href=\"fostered.htm\">f</a>"
      "<p><a href=\"cell.htm\">again</a></table>",
      "<select><option>x<p><img src=\"dropped.png\"></select>",
      "<svg><p>out<image xlink:href=\"drawn.png\"/></svg>",
      "<textarea><p><a href=\"in-textarea.htm\"></textarea>",
      "<title>later title</title><link rel=next href=\"next.htm\">",
      "<div title='a > b' data-x=\"<p>\"><a href=\"after-quote.htm\">q</a></div>",
      "<meta http-equiv=refresh content=\"0; url=moved.htm\">",
  };
  std::string page = "<html><head><title>First</title></head><body>\n";
  for (int round = 0; round < 40; ++round)
    for (const char* block : blocks) (page += block) += "\n<p>text</p>\n";
  const HtmlPageFacts whole = ReadHtmlPage(page, std::string::npos, 0);
  for (std::size_t piece : {1, 300, 5000}) {
    const HtmlPageFacts cut = ReadHtmlPage(page, 0, piece);
    ASSERT_EQ(cut.references.size(), whole.references.size()) << piece;
    for (std::size_t i = 0; i < whole.references.size(); ++i) {
      EXPECT_EQ(cut.references[i].address, whole.references[i].address) << piece << " " << i;
      EXPECT_EQ(cut.references[i].line, whole.references[i].line) << piece << " " << i;
    }
    EXPECT_EQ(cut.title, whole.title);
    ASSERT_EQ(cut.relations.size(), whole.relations.size());
  }
  EXPECT_EQ(whole.title, "First");
}

TEST(HtmlPageTest, ListsOfALargePageReadInPiecesAreThoseOfTheWholePage) {
  std::string page = "<html><body>\n";
  for (int round = 0; round < 40; ++round)
    page +=
        "<ul><li><a href=\"a.htm\">A <b>one</b></a><ul><li><p>deep</p><a href=\"b.htm\">B</a>"
        "</li></ul></li></ul>\n<p>text</p><ol><li><p>para</p><div><a href=\"c.htm\">C</a></div>"
        "</li></ol>\n<p><a href=\"out.htm\">not in a list</a></p><dl><dt><a href=d.htm>D</a>"
        "<dd><p>x</p></dl>\n";
  const auto whole = ReadListedLinks(page, std::string::npos, 0);
  for (std::size_t piece : {1, 200, 3000}) {
    const auto cut = ReadListedLinks(page, 0, piece);
    ASSERT_EQ(cut.size(), whole.size()) << piece;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      EXPECT_EQ(cut[i].address, whole[i].address) << piece << " " << i;
      EXPECT_EQ(cut[i].text, whole[i].text) << piece << " " << i;
      EXPECT_EQ(cut[i].depth, whole[i].depth) << piece << " " << i;
      EXPECT_EQ(cut[i].list, whole[i].list) << piece << " " << i;
    }
  }
  ASSERT_EQ(whole.size(), 160u);
  EXPECT_EQ(whole.back().list, 119u);
}

TEST(HtmlPageTest, PagesAreCutOnlyBeforeABlockOutsideWhatChangesTheReading) {
  struct Case {
    const char* page;
    std::vector<std::size_t> cuts;  // with a piece size of one byte
  } cases[] = {
      {"<p>a<p>b<div>c", {4, 8}},
      {"<p>a<span>b</span><a>c", {}},
      {"<p><script><p></script><p>", {23}},
      {"<p><script><!--<script></script><p>--></script><p>", {}},
      {"<p><!--<p>--><p>", {13}},
      {"<p><!-- <p> unclosed", {}},
      {"<p><table><p></table><p>", {3, 21}},
      {"<p><svg/><p><svg><p></svg><p>", {9, 26}},
      {"<p><b title=\"<p>\" x=a>x<p>", {23}},
      {"<p><plaintext><p>", {}},
      {"<p><textarea><p></TEXTAREA ><p>", {28}},
      {"<p><title></titlex><p>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeCuts(c.page, 1), c.cuts) << c.page;
}

#endif  // EBOOK_HTML_PARSER

}  // namespace
}  // namespace ebook
