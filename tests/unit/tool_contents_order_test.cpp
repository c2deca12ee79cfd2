// The orders a manual's pages give by themselves, as the tool reads them: the
// chain of <link rel="next"> (nested by rel="up" and by folders' index
// pages) and the pages in the order links reach them (a <link> reaches its
// page too).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ContentsOrder.h"
#include "PageIndex.h"
#include "SourceFolder.h"
#include "TestPlatform.h"
#include "common/FileIo.h"

namespace ebook::tool {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

std::string Page(const std::string& next, const std::string& links = "",
                 const std::string& more = "") {
  std::string head = next.empty() ? "" : "<link rel=\"next\" href=\"" + next + "\">";
  std::string body;
  for (std::size_t at = 0; at < links.size();) {
    const std::size_t space = std::min(links.find(' ', at), links.size());
    body += "<a href=\"" + links.substr(at, space - at) + "\">x</a>";
    at = space + 1;
  }
  return "<html><head>" + head + more + "<title>t</title></head><body>" + body + "</body></html>";
}

struct Orders {
  std::string walk;   // entries in link order
  std::string chain;  // ENTRY, or ENTRY<PARENT for a nested page
};

Orders Read(const Files& files) {
  test::ScratchFolder scratch("ebook-order");
  for (const auto& [relative, content] : files) {
    const std::filesystem::path path = scratch.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path, content);
  }
  Findings findings;
  const SourceFolder folder = ScanSourceFolder(scratch.path(), {}, findings);
  const PageIndex index = ReadPageIndex(folder);
  Orders out;
  const std::vector<std::string> walk = LinkWalk(folder, index, "INDEX.HTML");
  for (const std::string& entry : walk) out.walk += (out.walk.empty() ? "" : " ") + entry;
  const std::vector<ChainPage> chain = NextChain(folder, index, "INDEX.HTML", walk);
  for (const ChainPage& page : chain) {
    if (!out.chain.empty()) out.chain += " ";
    out.chain += page.entry;
    if (page.parent != kNoParent) out.chain += "<" + chain[page.parent].entry;
  }
  return out;
}

TEST(ToolContentsOrder, NextChainsAndTheLinkWalk) {
#if !EBOOK_HTML_PARSER
  GTEST_SKIP() << "this build reads no pages";
#endif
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

}  // namespace
}  // namespace ebook::tool
