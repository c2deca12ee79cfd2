// The readers of generators' index pages (Sphinx, Javadoc, texinfo), on
// small pages in the shapes those generators write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IndexPages.h"

namespace ebook::tool {
namespace {

using Parser = std::vector<SourceKeyword> (*)(std::string_view, const std::string&);

// One keyword a line: indentation for its level, "=link" or "(heading)".
std::string Shape(const std::vector<SourceKeyword>& keywords) {
  // Turns the flat list a parser returns into text. The nesting is carried by each keyword's level
  // alone, so the indentation is what shows a sub keyword under the wrong parent.
  std::string out;
  // A heading prints no link, so "(heading)" tells a keyword that only groups others from one
  // whose link came out empty, which ends in a bare "=".
  for (const SourceKeyword& k : keywords)
    out +=
        std::string(2 * k.level, ' ') + k.name + (k.heading ? " (heading)" : "=" + k.link) + "\n";
  return out;
}

// One index page and the keywords expected from it. The parser is part of the case, so one table
// can hold the shapes of three generators.
struct PageCase {
  const char* what;
  Parser parse;
  // The index page's own path. Relative links are resolved against its folder and bare fragments
  // against the page itself: in doc/genindex-A.html, "#top" becomes doc/genindex-A.html#top.
  const char* self;
  std::string page;
  std::string expected;
};

// The parsers work on text in memory, so no folder is written here and a link's page need not
// exist; leaving out links to missing pages is not part of this step.
TEST(ToolIndexPages, ReadsEachGeneratorsShapes) {
  // Each case mixes entries with links that must not be taken: lists outside Sphinx's index table,
  // the class named after a Javadoc entry, texinfo's letter bar and its section column. A Sphinx
  // link captioned [1] is one more place for the keyword before it, so A-LAW comes out twice. Text
  // without a link, such as "abc", becomes a heading. An outside address keeps its keyword but
  // loses the link. Fragments stay as written, with %3C or spaces in them. In the page cut off
  // inside a tag, the two finished links count and the third is dropped.
  const PageCase cases[] = {
      {"Sphinx: links, [1] pages, headings, sub keywords; other lists ignored", ParseSphinxIndex,
       "doc/genindex-A.html",
       "<ul><li><a href=\"nav.html\">Nav</a></li></ul><h1 id=\"index\">Index &ndash; A</h1>\n"
       "<table style=\"width: 100%\" class=\"indextable genindextable\"><tr>\n"
       "  <td style=\"width: 33%; vertical-align: top;\"><ul>\n"
       "      <li><a href=\"library/re.html#re.A\">A (in module re)</a>\n</li>\n"
       "      <li><a href=\"library/aifc.html#index-2\">A-LAW</a>, "
       "<a href=\"library/sndhdr.html#index-0\">[1]</a>\n</li>\n"
       "      <li>\n    abc\n\n      <ul>\n"
       "        <li><a href=\"library/abc.html#module-abc\">module</a>\n</li>\n"
       "      </ul></li>\n"
       "      <li><a href=\"c-api/sys.html#index-1\">abort()</a>\n\n      <ul>\n"
       "        <li><a href=\"library/os.html#os.abort\">(in module os)</a>\n</li>\n"
       "      </ul></li>\n  </ul></td>\n"
       "  <td><ul><li><a href=\"glossary.html#term-abc\"><strong>abstract &amp; "
       "base</strong></a></li>\n"
       "      <li><a href=\"https://example.org/x.html\">outside</a></li>\n"
       "      <li><a href=\"#top\">on this page</a></li></ul></td>\n"
       "</tr></table>\n<ul><li><a href=\"x.html\">after the table</a></li></ul>",
       "A (in module re)=doc/library/re.html#re.A\n"
       "A-LAW=doc/library/aifc.html#index-2\n"
       "A-LAW=doc/library/sndhdr.html#index-0\n"
       "abc (heading)\n"
       "  module=doc/library/abc.html#module-abc\n"
       "abort()=doc/c-api/sys.html#index-1\n"
       "  (in module os)=doc/library/os.html#os.abort\n"
       "abstract & base=doc/glossary.html#term-abc\n"
       "outside=\n"
       "on this page=doc/genindex-A.html#top\n"},
      {"older Sphinx: <dl> entries, sub keywords in <dd><dl>", ParseSphinxIndex, "genindex.html",
       "<table width=\"100%\" class=\"indextable genindextable\"><tr><td width=\"33%\" "
       "valign=\"top\"><dl>\n"
       "<dt><a href=\"lib.html#abs\">abs()</a></dt>\n"
       "  <dd><dl><dt><a href=\"op.html#abs\">(in module operator)</a></dt></dl></dd>\n"
       "<dt>attr</dt><dd><dl><dt><a href=\"a.html#x\">name</a></dt></dl></dd>\n"
       "</dl></td></tr></table>",
       "abs()=lib.html#abs\n  (in module operator)=op.html#abs\nattr (heading)\n"
       "  name=a.html#x\n"},
      {"Javadoc (JDK 17): the <dt>'s first link, not its class's nor the <dd>'s", ParseJavadocIndex,
       "api/index-files/index-1.html",
       "<a href=\"../index.html\">Overview</a>\n<dl class=\"index\">\n"
       "<dt><a href=\"../java.desktop/java/awt/AWTEventMulticaster.html#a\" "
       "class=\"member-name-link\">a</a> - Variable in class java.awt.<a "
       "href=\"../java.desktop/java/awt/AWTEventMulticaster.html\">AWTEventMulticaster</a></dt>\n"
       "<dd><div class=\"block\">See <a href=\"../x/Y.html\">Y</a>.</div></dd>\n"
       "<dt><a href=\"../java.base/java/lang/package-summary.html\">java.lang</a> - package "
       "java.lang</dt>\n"
       "<dt><a href=\"../m/A.html#%3Cinit%3E()\" class=\"member-name-link\">A()</a> - "
       "Constructor</dt>\n</dl>",
       "a=api/java.desktop/java/awt/AWTEventMulticaster.html#a\n"
       "java.lang=api/java.base/java/lang/package-summary.html\n"
       "A()=api/m/A.html#%3Cinit%3E()\n"},
      {"Javadoc 1.x: upper-case tags, the name in <B>", ParseJavadocIndex, "index-all.html",
       "<A HREF=\"#_G_\">G</A> <HR>\n<A NAME=\"_G_\"><!-- --></A><H2>\n<B>G</B></H2>\n<DL>\n"
       "<DT><A HREF=\"gnu/G.html#gettext(java.util.ResourceBundle, java.lang.String)\"><B>gettext("
       "ResourceBundle, String)</B></A> - \nStatic method in class gnu.<A "
       "HREF=\"gnu/G.html\">G</A>\n<DD>Returns it.\n"
       "<DT><A HREF=\"gnu/G.html\"><B>G</B></A> - class\n</DL>",
       "gettext(ResourceBundle, String)=gnu/G.html#gettext(java.util.ResourceBundle, "
       "java.lang.String)\n"
       "G=gnu/G.html\n"},
      {"texinfo 6: rows of index tables, not the letter bar nor the sections", ParseTexinfoIndex,
       "html/Index.html",
       "<table><tr><th valign=\"top\">Jump to: &nbsp; </th><td><a class=\"summary-letter\" "
       "href=\"#Index_cp_letter-A\"><b>A</b></a></td></tr></table>\n"
       "<table class=\"index-cp\" border=\"0\">\n"
       "<tr><td></td><th align=\"left\">Index Entry</th><td>&nbsp;</td><th align=\"left\"> "
       "Section</th></tr>\n<tr><th id=\"Index_cp_letter-A\">A</th><td></td><td></td></tr>\n"
       "<tr><td></td><td valign=\"top\"><a href=\"Introduction.html#index-ABI\">ABI</a>:</td>"
       "<td>&nbsp;</td><td valign=\"top\"><a "
       "href=\"Introduction.html\">Introduction</a></td></tr>\n"
       "<tr><td></td><td valign=\"top\"><a href=\"The-Basics.html#index-ffi_005fcall\"><code>"
       "ffi_call</code></a>:</td><td>&nbsp;</td><td valign=\"top\"><a "
       "href=\"The-Basics.html\">The Basics</a></td></tr>\n</table>\n"
       "<table class=\"index-fn\" border=\"0\"><tr><td></td><td><a href=\"#index-f\">f</a></td>"
       "</tr></table><p><a href=\"x.html\">x</a></p>",
       "ABI=html/Introduction.html#index-ABI\n"
       "ffi_call=html/The-Basics.html#index-ffi_005fcall\n"
       "f=html/Index.html#index-f\n"},
      {"texinfo 7.1 and texi2html classes; old makeinfo's lists", ParseTexinfoIndex, "m.html",
       "<table class=\"cp-letters-header-printindex\"><tr><td><a "
       "href=\"#c_letter-A\">A</a></td></tr></table>\n"
       "<table class=\"cp-entries-printindex\" border=\"0\"><tr><th "
       "class=\"entries-header-printindex\">Index Entry</th></tr>\n"
       "<tr><td class=\"printindex-index-entry\"><a href=\"A.html#index-apple\">apple, "
       "red</a></td><td class=\"printindex-index-section\"><a href=\"A.html\">A</a></td></tr>"
       "</table>\n"
       "<table border=\"0\" class=\"index-pg\"><tr><td></td><td valign=\"top\"><a "
       "href=\"g_13.html#SEC257\"><code>autopoint</code></a></td></tr></table>\n"
       "<ul class=\"index-cp\" compact>\n<li><a href=\"#index-pear-12\">pear</a>: <a "
       "href=\"#Fruit\">Fruit</a>\n</ul>",
       "apple, red=A.html#index-apple\nautopoint=g_13.html#SEC257\npear=m.html#index-pear-12\n"},
      {"damaged: an index that ends inside a tag", ParseSphinxIndex, "g.html",
       "<table class=\"indextable\"><tr><td><ul><li><a href=\"a.html\">a</a><li><a "
       "href=\"b.html\">b</a><li><a href=\"c.h",
       "a=a.html\nb=b.html\n"},
      {"damaged: nesting past the deepest level is read at it", ParseSphinxIndex, "g.html",
       "<table class=\"indextable\"><tr><td>" +
           [] {
             // Opens 20 lists inside one another and closes none; each item holds the text "h",
             // and the innermost also has a link.
             std::string s;
             for (int i = 0; i < 20; ++i) s += "<ul><li>h";
             // The link makes the twentieth item a keyword named "a", so its own "h" does not show
             // up as a heading.
             return s + "<a href=\"a.html\">a</a>";
           }(),
       [] {
         // Spells out the answer for those 20 items: 19 headings and one keyword.
         std::string s;
         // Items 0 to 15 each sit one level below the last, indented by 0 to 30 spaces.
         for (int i = 0; i < 16; ++i) s += std::string(2 * i, ' ') + "h (heading)\n";
         // Level 16 is the deepest, so items 16 to 18 share its 32 spaces instead of going on to
         // 34 and 36. Nothing is lost past the limit; the items only become siblings.
         for (int i = 16; i < 19; ++i) s += std::string(32, ' ') + "h (heading)\n";
         // The twentieth item is held at level 16 as well and closes the list with its link.
         return s + std::string(32, ' ') + "a=a.html\n";
       }()},
  };
  // A failed case does not stop the loop, and the trace names the one that failed.
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing the whole text also checks the order of the keywords and that no extra ones were
    // read.
    EXPECT_EQ(Shape(c.parse(c.page, c.self)), c.expected);
  }
}

}  // namespace
}  // namespace ebook::tool
