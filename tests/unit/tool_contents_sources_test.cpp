// The tool's readers of the orders manuals carry: Devhelp indexes (plain and
// gzip-packed) and doxygen's navtreedata.js, on small source folders.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ContentsSources.h"
#include "SourceFolder.h"
#include "TestPlatform.h"
#include "common/FileIo.h"

namespace ebook::tool {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A gzip file of `text`.
std::string Gzip(const std::string& text) {
  // The zeroed struct leaves the allocator fields null, which makes zlib use its own.
  z_stream z{};
  // Adding 16 to the window bits asks zlib for a gzip header and trailer in place of its own
  // wrapper.
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound gives the most that one pass can produce for this stream, so it is asked after
  // deflateInit2 and the buffer never has to grow.
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // With Z_FINISH a single call returns Z_STREAM_END only if the whole result fitted the buffer.
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // Cuts off the unused zero bytes, which would otherwise follow the gzip data in the file.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A tree as one line: "caption=link" with children in parentheses.
std::string Shape(const std::vector<SourceNode>& nodes) {
  // Calls itself for the children. Each node adds at least its "=", so `out` is empty only before
  // the first one and the separator goes just between siblings. A node without a link shows as
  // "caption=".
  std::string out;
  for (const SourceNode& node : nodes) {
    if (!out.empty()) out += ", ";
    out += node.caption + "=" + node.link;
    if (!node.children.empty()) out += " (" + Shape(node.children) + ")";
  }
  return out;
}

// Puts `subs` unchanged between the chapters tags. `encoding` changes only the declaration, so the
// caller must pass bytes already in that encoding. The keyword "f" after the chapters is there to
// show that keywords do not get into the tree.
std::string Devhelp(const std::string& subs, const std::string& encoding = "utf-8") {
  return "<?xml version=\"1.0\" encoding=\"" + encoding +
         "\"?>\n<book xmlns=\"http://www.devhelp.net/book\" title=\"T\" link=\"index.html\">\n"
         "<chapters>\n" +
         subs +
         "\n</chapters>\n<functions><keyword name=\"f\" link=\"f.html\"/></functions></book>";
}

using Reader = std::vector<SourceNode> (*)(const SourceFolder&, std::string&);

// One folder and what a reader should make of it. A reader that finds nothing usable gives an
// empty name and an empty shape.
struct ReadCase {
  const char* what;
  Files files;
  const char* name;   // the source file read, "" for none
  std::string shape;  // what it gives
};

// Runs either reader over the cases, each in a scratch folder of its own so that no case sees
// another's files.
void RunCases(Reader read, const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder scratch("ebook-sources");
    for (const auto& [relative, content] : c.files) {
      const std::filesystem::path path = scratch.path() / relative;
      std::filesystem::create_directories(path.parent_path());
      WriteWholeFile(path, content);
    }
    Findings findings;
    const SourceFolder folder = ScanSourceFolder(scratch.path(), {}, findings);
    std::string name;
    // The reader fills `name` while it returns the tree, so the name can be compared only after
    // this line.
    EXPECT_EQ(Shape(read(folder, name)), c.shape);
    EXPECT_EQ(name, c.name);
  }
}

// Covers both quote styles, tags closed both ways, a %20 in a link, and references: &#xE9; and
// &#233; are the same letter, as hexadecimal E9 is 233. The unknown &bogus; is expected to stay as
// written.
const char kSubs[] =
    "<sub name=\"Intro &amp; Setup\" link=\"intro.html\">\n"
    "  <sub name=\"First\" link=\"intro.html#first\"/>\n"
    "  <sub name='Quoted \"x\"' link='sub/a%20b.html'></sub>\n"
    "</sub>\n"
    "<sub name=\"Caf&#xE9; &#233; &bogus;\" link=\"cafe.html\"/>";

TEST(ToolContentsSources, DevhelpIndexes) {
  // A link's fragment stays: it names a section (gi-docgen's groups).
  const std::string tree =
      "Intro & Setup=intro.html (First=intro.html#first, Quoted \"x\"=sub/a b.html), "
      "Caf\xC3\xA9 \xC3\xA9 &bogus;=cafe.html";
  std::string deep;
  // None of the 100 tags is closed, so each sub lies inside the one before it.
  for (int i = 0; i < 100; ++i) deep += "<sub name=\"L\" link=\"l.html\">";
  // 63 levels nest; the 37 subs below the last one are its children alike.
  std::string nested = "L=l.html";
  // One caption to start with and 36 more make the 37 that share the deepest level.
  for (int i = 1; i < 37; ++i) nested += ", L=l.html";
  // Wraps from the inside out; 63 parents and 37 children account for the 100 subs.
  for (int i = 0; i < 63; ++i) nested = "L=l.html (" + nested + ")";
  const std::string whole = Devhelp(kSubs);
  // The 10 characters kept are the start of the tag up to its "=", so the text ends inside the
  // second sub. If the tag were not found, npos + 10 would wrap to 9 and leave just the start of
  // the XML declaration, so this search must keep matching kSubs.
  const std::string cut = whole.substr(0, whole.find("<sub name=\"First\"") + 10);
  // Links come out relative to the source folder: from doc/, "../top.html" becomes top.html, and a
  // web address leaves the caption with an empty link. Among several indexes a shallower one wins,
  // and one that cannot be unpacked or holds no subs is passed over. An index cut short still
  // counts for the subs read before the cut.
  const std::vector<ReadCase> cases = {
      {"plain", {{"book.devhelp2", Devhelp(kSubs)}}, "book.devhelp2", tree},
      {"gzip-packed", {{"book.devhelp2.gz", Gzip(Devhelp(kSubs))}}, "book.devhelp2.gz", tree},
      {"latin-1 captions become UTF-8",
       {{"old.devhelp", Devhelp("<sub name=\"Caf\xE9\" link=\"c.html\"/>", "ISO-8859-1")}},
       "old.devhelp",
       "Caf\xC3\xA9=c.html"},
      {"links are taken from the index's folder",
       {{"doc/book.devhelp2", Devhelp("<sub name=\"A\" link=\"a.html\"/>"
                                      "<sub name=\"Up\" link=\"../top.html\"/>"
                                      "<sub name=\"Web\" link=\"http://x.org/\"/>")}},
       "doc/book.devhelp2",
       "A=doc/a.html, Up=top.html, Web="},
      {"the top level's index first",
       {{"a/first.devhelp2", Devhelp("<sub name=\"Deep\" link=\"d.html\"/>")},
        {"z.devhelp2", Devhelp("<sub name=\"Top\" link=\"t.html\"/>")}},
       "z.devhelp2",
       "Top=t.html"},
      {"a damaged or empty index gives way to the next",
       {{"a.devhelp2.gz", Gzip(Devhelp(kSubs)).substr(0, 40)},
        {"b.devhelp2", Devhelp("")},
        {"c.devhelp2", Devhelp("<sub name=\"C\" link=\"c.html\"/>")}},
       "c.devhelp2",
       "C=c.html"},
      {"not gzip at all", {{"a.devhelp.gz", Devhelp(kSubs)}}, "", ""},
      {"cut short inside a tag", {{"a.devhelp2", cut}}, "a.devhelp2", "Intro & Setup=intro.html"},
      {"no chapters", {{"a.devhelp2", "<book><sub name=\"X\" link=\"x.html\"/></book>"}}, "", ""},
      {"deeper than 64 levels is flattened", {{"a.devhelp2", Devhelp(deep)}}, "a.devhelp2", nested},
      {"no index", {{"index.html", "<p>x</p>"}}, "", ""},
  };
  RunCases(ReadDevhelpIndex, cases);
}

TEST(ToolContentsSources, DoxygenNavigationTreeData) {
  // A node's third value is an array of children, null, or the name of a script whose variable of
  // the same name holds them. Such a script adds children, but the name reported stays
  // navtreedata.js. If the script or the variable is missing, the node is kept without children. A
  // script naming itself must not be followed again, or reading would not end.
  const std::vector<ReadCase> cases = {
      {"nested arrays and a branch in its own script",
       {{"navtreedata.js",
         "var NAVTREE =\n[\n  [ \"Main &amp; Co\", \"index.html\", [\n"
         "    [ \"Guide\", \"guide.html#top\", null ],\n"
         "    [ \"Classes\", \"annotated.html\", \"annotated_dup\" ],\n"
         "    [ 'It\\'s', null, 3 ]\n  ] ]\n];\n"},
        {"annotated_dup.js", "var annotated_dup =\n[\n  [ \"A\", \"a.html\", null ]\n];\n"}},
       "navtreedata.js",
       "Main & Co=index.html (Guide=guide.html#top, Classes=annotated.html (A=a.html), It's=)"},
      {"one level down",
       {{"html/navtreedata.js", "var NAVTREE = [ [ \"M\", \"index.html\", null ] ];"}},
       "html/navtreedata.js",
       "M=html/index.html"},
      {"two levels down is not looked at",
       {{"a/b/navtreedata.js", "var NAVTREE = [ [ \"M\", \"index.html\", null ] ];"}},
       "",
       ""},
      {"a script that names itself is read once",
       {{"navtreedata.js", "var NAVTREE = [ [ \"M\", \"m.html\", \"navtreedata\" ] ];"}},
       "navtreedata.js",
       "M=m.html"},
      {"a missing script, a missing variable",
       {{"navtreedata.js",
         "var NAVTREE = [ [ \"M\", \"m.html\", \"gone\" ], "
         "[ \"N\", \"n.html\", \"other\" ] ];"},
        {"other.js", "var something = [ [ \"X\", \"x.html\" ] ];"}},
       "navtreedata.js",
       "M=m.html, N=n.html"},
      {"cut short",
       {{"navtreedata.js", "var NAVTREE = [ [ \"M\", \"m.html\", [ [ \"S"}},
       "navtreedata.js",
       "M=m.html (S=)"},
      {"no tree", {{"navtreedata.js", "var NAVTREE = 3;"}}, "", ""},
      {"far too deep for the stack",
       {{"navtreedata.js", "var NAVTREE = [ [ \"M\", \"m.html\", " + std::string(200000, '[') +
                               std::string(200000, ']') + " ] ];"}},
       "navtreedata.js",
       "M=m.html (=)"},
  };
  // In the last case 200000 open brackets must not become as many nested calls; what is left of
  // them is one child with neither caption nor link.
  RunCases(ReadNavigationTreeData, cases);
}

}  // namespace
}  // namespace ebook::tool
