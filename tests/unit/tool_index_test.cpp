// The tool's keyword index: drafted from a Devhelp file's keywords, and the
// check of an author's index.txt, on small source folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "IndexDraft.h"
#include "SourceChecks.h"
#include "SourceFolder.h"
#include "TestPlatform.h"
#include "common/FileIo.h"

namespace ebook::tool {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

SourceFolder FolderOf(const test::ScratchFolder& scratch, const Files& files) {
  for (const auto& [relative, content] : files) {
    const std::filesystem::path path = scratch.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path, content);
  }
  Findings ignored;
  return ScanSourceFolder(scratch.path(), {}, ignored);
}

std::string Lines(const Findings& findings) {
  std::string out;
  for (const Finding& f : findings.all())
    out += f.file + ":" + std::to_string(f.line) + ": " + f.message + "\n";
  return out;
}

TEST(ToolIndex, DraftsFromDevhelpKeywords) {
  test::ScratchFolder scratch("ebook-index");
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
  const IndexDraft draft = DraftKeywordIndex(folder);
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
  const SourceFolder folder =
      FolderOf(scratch, {{"index.html", "<title>T</title>"},
                         {"a.devhelp2",
                          "<book><chapters><sub name=\"T\" link=\"index.html\"/>"
                          "</chapters></book>"}});
  EXPECT_EQ(DraftKeywordIndex(folder).text, "");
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
  EXPECT_EQ(findings.errors(), 0u);
}

}  // namespace
}  // namespace ebook::tool
