// The pages each reference of a page reaches, found where the pages are read
// on every core: the same pages the drafts found when they resolved every
// reference themselves, one page at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PageIndex.h"
#include "SourceFolder.h"
#include "TestPlatform.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "delivery/CaseAliases.h"

namespace ebook::tool {
namespace {

std::string Links(const std::vector<std::string>& addresses) {
  std::string body;
  for (const std::string& a : addresses) body += "<a href=\"" + a + "\">x</a>\n";
  return "<html><head><title>t</title></head><body>" + body + "</body></html>";
}

TEST(ToolPageIndex, ReferencesReachTheSamePagesAsResolvedOneByOne) {
#if !EBOOK_HTML_PARSER
  GTEST_SKIP() << "this build reads no pages";
#endif
  // address in index.html -> the entry it reaches ("" for none)
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a.html", "A.HTML"},
      {"A.HTML#x", "A.HTML"},
      {"%61.html?q=1", "A.HTML"},
      {"sub/../a.html", "A.HTML"},
      {"sub\\b.html", "SUB/B.HTML"},
      {"SUB/b.html", "SUB/B.HTML"},
      {"caf%C3%A9.html", "CAFé.HTML"},
      {"CAF%C3%89.html", "CAFé.HTML"},  // letter case beyond ASCII, as the viewer folds it
      {"Twin.html", ""},                // a renamed twin: filled in below
      {"twin.html", ""},
      {"missing.html", ""},
      {"../outside.html", ""},
      {"http://example.com/a.html", ""},
      {"#top", ""},
      {"style.css", "STYLE.CSS"},
  };
  test::ScratchFolder scratch("ebook-page-index");
  std::vector<std::string> addresses;
  for (const auto& c : cases) addresses.push_back(c.first);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"index.html", Links(addresses)},
      {"a.html", Links({"sub/b.html", "index.html#x"})},
      {"sub/b.html", Links({"../a.html", "b.html", "../SUB/B.HTML", "c%20d.html"})},
      {"sub/c d.html", Links({})},
      {"café.html", Links({})},
      {"Twin.html", Links({})},
      {"twin.html", Links({})},
      {"style.css", "body { background: url(a.html) }"},
  };
  for (const auto& [relative, content] : files) {
    const std::filesystem::path path = scratch.path() / std::filesystem::u8path(relative);
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path, content);
  }
  Findings findings;
  const SourceFolder folder = ScanSourceFolder(scratch.path(), {}, findings);
  const PageIndex index = ReadPageIndex(folder);
  ASSERT_EQ(index.pages.size(), folder.pages.size());

  const PageInfo* home = index.Find(folder, "INDEX.HTML");
  ASSERT_NE(home, nullptr);
  ASSERT_EQ(home->reaches.size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    std::string expected = cases[k].second;
    if (cases[k].first == "Twin.html" || cases[k].first == "twin.html")
      expected = folder.PageEntry(cases[k].first);  // each twin reaches its own entry
    const std::uint32_t at = home->reaches[k];
    EXPECT_EQ(at == kNoPage ? std::string() : folder.pages[at].entry, expected) << cases[k].first;
  }

  // Every page's references against the resolving the drafts did before.
  for (std::size_t i = 0; i < folder.pages.size(); ++i) {
    const SourceFile& page = folder.pages[i];
    const PageInfo& info = index.pages[i];
    ASSERT_EQ(info.reaches.size(), info.facts.references.size()) << page.relative;
    ASSERT_EQ(info.spelled.size(), info.facts.references.size()) << page.relative;
    for (std::size_t k = 0; k < info.facts.references.size(); ++k) {
      const std::string& address = info.facts.references[k].address;
      const std::string target = ResolveReference(address, FolderOf(page.relative));
      const std::string reached = target.empty() ? std::string() : folder.PageEntry(target);
      EXPECT_EQ(info.reaches[k], PlaceOfEntry(folder, AsciiUpper(reached)))
          << page.relative << " " << address;
      const std::string spelled =
          AsciiUpper(PagePart(ResolveReference(address, FolderOf(page.entry))));
      EXPECT_EQ(info.spelled[k], PlaceOfEntry(folder, spelled)) << page.relative << " " << address;
    }
  }
}

// The anchor lookup by binary search finds what a look through the page's
// anchors in page order finds: letter case and percent signs as written.
TEST(ToolPageIndex, AnchorsAreFoundAsALookThroughThemFindsThem) {
#if !EBOOK_HTML_PARSER
  GTEST_SKIP() << "this build reads no pages";
#endif
  test::ScratchFolder scratch("ebook-page-index");
  WriteWholeFile(scratch.path() / "index.html",
                 "<p id=zeta><a name=Alpha></a><p id=alpha><p id=\"m%28x%29\"><p id=zeta>"
                 "<p id=\"\"><a name=beta></a><p name=gamma>");
  Findings findings;
  const SourceFolder folder = ScanSourceFolder(scratch.path(), {}, findings);
  const PageIndex index = ReadPageIndex(folder);
  const PageInfo& info = index.pages.at(0);
  const auto& anchors = info.facts.anchors;
  for (const char* name :
       {"zeta", "Alpha", "alpha", "ALPHA", "m%28x%29", "m(x)", "", "beta", "gamma", "omega"}) {
    const bool listed = std::find(anchors.begin(), anchors.end(), name) != anchors.end();
    EXPECT_EQ(HasAnchor(info, name), listed) << name;
  }
  EXPECT_TRUE(HasAnchor(info, "m%28x%29"));
  EXPECT_FALSE(HasAnchor(info, "gamma")) << "name= counts on <a> only";
}

}  // namespace
}  // namespace ebook::tool
