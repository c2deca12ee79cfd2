// The orders a manual's pages give by themselves, as the tool reads them: the
// chain of <link rel="next"> (nested by rel="up" and by folders' index
// pages) and the pages in the order links reach them (a <link> reaches its
// page too).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ContentsDraft.h"
#include "ContentsOrder.h"
#include "PageIndex.h"
#include "SourceFolder.h"
#include "TestPlatform.h"
#include "common/FileIo.h"

namespace ebook::tool {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Builds a small page for the order tests. `next` becomes a rel="next" link in the head unless it
// is empty, `links` holds hrefs parted by single spaces, and `more` is put into the head as it
// stands. Nothing is escaped, so a quote in an argument would end the attribute early and a space
// inside one href would split it in two.
std::string Page(const std::string& next, const std::string& links = "",
                 const std::string& more = "") {
  std::string head = next.empty() ? "" : "<link rel=\"next\" href=\"" + next + "\">";
  std::string body;
  for (std::size_t at = 0; at < links.size();) {
    // After the last href find() gives npos, which min() turns into the string's length. `at` then
    // becomes length + 1 and the loop ends. For "a.html b.html" the cuts are at 6 and 13.
    const std::size_t space = std::min(links.find(' ', at), links.size());
    body += "<a href=\"" + links.substr(at, space - at) + "\">x</a>";
    at = space + 1;
  }
  return "<html><head>" + head + more + "<title>t</title></head><body>" + body + "</body></html>";
}

// Both orders are flattened to one line of entries parted by spaces, so a failed comparison shows
// the whole order at once. Entries are in the upper-case form the tool uses, not as the files are
// spelled on disk.
struct Orders {
  std::string walk;   // entries in link order
  std::string chain;  // ENTRY, or ENTRY<PARENT for a nested page
};

// Writes the files to a scratch folder and takes them through the tool's own steps: scan the
// folder, read the pages, walk the links, then follow the chain. The result holds only text, so
// nothing in it refers to the folder once the function returns.
Orders Read(const Files& files) {
  test::ScratchFolder scratch("ebook-order");
  for (const auto& [relative, content] : files) {
    const std::filesystem::path path = scratch.path() / relative;
    // A path such as sub/index.html needs its folder before the write; a folder that is there
    // already is no error.
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path, content);
  }
  Findings findings;
  const SourceFolder folder = ScanSourceFolder(scratch.path(), {}, findings);
  const PageIndex index = ReadPageIndex(folder);
  Orders out;
  // The walk must come before the chain, because NextChain takes it as an argument: a chain the
  // home page does not lead into is found from the pages the links reach.
  const std::vector<std::string> walk = LinkWalk(folder, index, "INDEX.HTML");
  for (const std::string& entry : walk) out.walk += (out.walk.empty() ? "" : " ") + entry;
  const std::vector<ChainPage> chain = NextChain(folder, index, "INDEX.HTML", walk);
  for (const ChainPage& page : chain) {
    if (!out.chain.empty()) out.chain += " ";
    out.chain += page.entry;
    // A parent is a position in the same vector, not an entry name, so it is looked up there.
    // kNoParent marks a page at the top level and must be tested before the lookup.
    if (page.parent != kNoParent) out.chain += "<" + chain[page.parent].entry;
  }
  return out;
}

TEST(ToolContentsOrder, NextChainsAndTheLinkWalk) {
#if !EBOOK_HTML_PARSER
  // Skipping returns from the test here; the rest of the body is still compiled in such a build
  // and must stay valid there.
  GTEST_SKIP() << "this build reads no pages";
#endif
  // In the first case the walk goes breadth first: the home page's two links, then b.html from
  // a.html, then sub/c.html. In the chain b.html hangs below a.html by its rel="up", and
  // sub/c.html below its folder's index page without one. a.html names the home page as its parent
  // yet stays at the top level. The chain ends at sub/c.html, whose next page does not exist.
  // Where no page has a next link the chain is empty and does not even hold the home page.
  const struct {
    const char* what;
    Files files;
    Orders orders;
  } cases[] = {
      {"a chain nested by folders' index pages and rel=up",
       {{"index.html", Page("a.html", "a.html sub/index.html")},
        {"a.html", Page("b.html", "b.html", "<link rel=\"up\" href=\"index.html\">")},
        {"b.html", Page("sub/index.html", "", "<link rel=\"up\" href=\"a.html\">")},
        {"sub/index.html", Page("c.html", "c.html")},
        {"sub/c.html", Page("../gone.html")}},
       {"INDEX.HTML A.HTML SUB/INDEX.HTML B.HTML SUB/C.HTML",
        "INDEX.HTML A.HTML B.HTML<A.HTML SUB/INDEX.HTML SUB/C.HTML<SUB/INDEX.HTML"}},
      {"a loop is followed once",
       {{"index.html", Page("a.html", "a.html")},
        {"a.html", Page("b.html")},
        {"b.html", Page("a.html")}},
       {"INDEX.HTML A.HTML B.HTML", "INDEX.HTML A.HTML B.HTML"}},
      {"a second chain starts where links reach its head",
       {{"index.html", Page("", "x.html")}, {"x.html", Page("y.html")}, {"y.html", Page("")}},
       {"INDEX.HTML X.HTML Y.HTML", "INDEX.HTML X.HTML Y.HTML"}},
      {"no page names a next page",
       {{"index.html", Page("", "a.html b.html")}, {"a.html", Page("")}, {"b.html", Page("")}},
       {"INDEX.HTML A.HTML B.HTML", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Orders got = Read(c.files);
    EXPECT_EQ(got.walk, c.orders.walk);
    EXPECT_EQ(got.chain, c.orders.chain);
  }
}

// A page whose file name holds a "#" is drafted as the page it is, not read
// as a section of a page "c" that is not there (the draft used to crash).
TEST(ToolContentsOrder, APageNamedWithAHashIsDraftedWhole) {
#if !EBOOK_HTML_PARSER
  GTEST_SKIP() << "this build reads no pages";
#endif
  test::ScratchFolder scratch("ebook-order");
  // The href needs %23, since a plain "#" would start a fragment and the link would mean section
  // d.html of a page "c".
  WriteWholeFile(scratch.path() / "index.html", Page("", "c%23d.html"));
  WriteWholeFile(scratch.path() / "c#d.html", "<title>Hash</title>");
  // No page links to this one, so it can get into the outline only from the folder's own list of
  // pages.
  WriteWholeFile(scratch.path() / "e#f.html", "<title>Unlinked</title>");
  Findings findings;
  const SourceFolder folder = ScanSourceFolder(scratch.path(), {}, findings);
  const ContentsDraft draft = DraftContents(folder, ReadPageIndex(folder), "INDEX.HTML");
  EXPECT_NE(draft.outline.find("Hash"), std::string::npos) << draft.outline;
  EXPECT_NE(draft.outline.find("Unlinked"), std::string::npos) << draft.outline;
}

// The home page's lists read beside the pages give the draft the page would
// give read on its own; another page's lists are not taken for the home
// page's.
TEST(ToolContentsOrder, HomeListsReadBesideThePagesDraftAlike) {
#if !EBOOK_HTML_PARSER
  GTEST_SKIP() << "this build reads no pages";
#endif
  // The first home page nests Two below One, puts Zero last against the order of the file names,
  // and names p1.html again in a second list. The second has links but no list, so the draft has
  // to come from something else.
  const std::vector<std::pair<std::string, std::string>> homes = {
      {"a list",
       "<ul><li><a href=\"p1.html\">One</a><ul><li><a href=\"p2.html\">Two</a></ul>"
       "<li><a href=\"p0.html\">Zero</a></ul><ol><li><a href=\"p1.html\">x</a></ol>"},
      {"no list", "<a href=\"p1.html\">One</a> <a href=\"p2.html\">Two</a>"},
  };
  for (const auto& [what, home] : homes) {
    SCOPED_TRACE(what);
    test::ScratchFolder scratch("ebook-order");
    WriteWholeFile(scratch.path() / "index.html", home);
    for (const char* page : {"p0.html", "p1.html", "p2.html"})
      WriteWholeFile(scratch.path() / page, Page("", "index.html"));
    Findings findings;
    const SourceFolder folder = ScanSourceFolder(scratch.path(), {}, findings);
    // The third argument names the page whose lists are read along with the pages, and `listed`
    // reports which one that was.
    const PageIndex ahead = ReadPageIndex(folder, {}, "INDEX.HTML");
    EXPECT_EQ(ahead.listed, "INDEX.HTML");
    // This index carries no lists of the home page, so its draft is the measure for the two
    // others.
    const ContentsDraft alone = DraftContents(folder, ReadPageIndex(folder), "INDEX.HTML");
    const ContentsDraft beside = DraftContents(folder, ahead, "INDEX.HTML");
    EXPECT_EQ(beside.outline, alone.outline);
    EXPECT_EQ(beside.source, alone.source);
    // Here the lists belong to P1.HTML while the draft is for INDEX.HTML. Using them would change
    // the outline.
    const ContentsDraft other =
        DraftContents(folder, ReadPageIndex(folder, {}, "P1.HTML"), "INDEX.HTML");
    EXPECT_EQ(other.outline, alone.outline);
  }
}

}  // namespace
}  // namespace ebook::tool

namespace ebook::tool {
namespace {

// The manual's name comes off the captions wherever the generator puts it,
// and is what titles the book; captions that share nothing keep their text.
TEST(ToolContentsOrder, TheManualsNameComesOffTheCaptions) {
  // `titles` are the titles of the whole manual, and `captions` what is expected of the first few
  // of them. In the man page case 3 of 14 titles begin with "Tool: ", just over a fifth, and the
  // home page's title bears the name out.
  const struct {
    const char* what;
    std::vector<std::string> titles;
    std::string home;
    std::vector<std::string> captions;
    std::string name;
  } cases[] = {
      {"texinfo: in parentheses, nested ones too",
       {"Top (Some Manual (version 7.3))", "Preface (Some Manual (version 7.3))",
        "Types (Some Manual (version 7.3))"},
       "",
       {"Top", "Preface", "Types"},
       "Some Manual (version 7.3)"},
      {"Javadoc: in parentheses",
       {"Base64 (Lib 1.15 API)", "Hex (Lib 1.15 API)", "org.x (Lib 1.15 API)"},
       "",
       {"Base64", "Hex", "org.x"},
       "Lib 1.15 API"},
      {"Sphinx: after a dash",
       {"Intro \xE2\x80\x94 Proj 2.0 documentation", "Use \xE2\x80\x94 Proj 2.0 documentation"},
       "",
       {"Intro", "Use"},
       "Proj 2.0 documentation"},
      {"gi-docgen: before a colon, past a dash",
       {"Gtk \xE2\x80\x93 4.0: Button", "Gtk \xE2\x80\x93 4.0: Label", "Gtk \xE2\x80\x93 4.0"},
       "Gtk \xE2\x80\x93 4.0",
       {"Button", "Label", "Gtk \xE2\x80\x93 4.0"},
       "Gtk \xE2\x80\x93 4.0"},
      {"a caption that is the name stays",
       {"GNU Thing: GNU Thing", "GNU Thing: Intro", "GNU Thing: Use"},
       "",
       {"GNU Thing", "Intro", "Use"},
       "GNU Thing"},
      {"a fifth of the titles, named by the home page (man pages beside)",
       {"Tool: Intro", "Tool: Use", "Tool: End", "LS", "CP", "MV", "RM", "CAT", "DD", "DF", "DU",
        "LN", "WC", "TR"},
       "Tool: Tool",
       {"Intro", "Use", "End", "LS"},
       "Tool"},
      {"pages titled alike are no name (Sphinx's index letters)",
       {"Index", "Index", "Index", "Guide"},
       "Guide",
       {"Index", "Index", "Index", "Guide"},
       ""},
      {"nothing shared: the captions stay, no name",
       {"SELECT", "INSERT", "Chapter 1. Start"},
       "",
       {"SELECT", "INSERT", "Chapter 1. Start"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The number of expected captions decides how many titles are taken, so a case must not list
    // more captions than titles.
    std::vector<std::string> captions(c.titles.begin(), c.titles.begin() + c.captions.size());
    std::vector<std::string*> pointers;
    // The captions are edited in place through these pointers, so the vector must not grow after
    // they are taken.
    for (std::string& caption : captions) pointers.push_back(&caption);
    // This call also rewrites the captions, so it has to run before they are compared.
    EXPECT_EQ(StripSharedParts(pointers, c.titles, c.home), c.name);
    EXPECT_EQ(captions, c.captions);
  }
}

}  // namespace
}  // namespace ebook::tool
