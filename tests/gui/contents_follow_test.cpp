// The contents tree follows every page shown, in a real window: after a
// link, an anchor, a search result, Back and a bookmark reopened, in both
// delivery modes. The node is selected and scrolled into view, the page is
// not opened a second time, and the tree does not take the keyboard focus.
// A long contents, filled while idle, ends up whole (a node's children once
// it opens), in order, and showing the page.

#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include <functional>

#include "Viewer.h"
#include "navigation/ContentsOutline.h"
#include "navigation/ContentsStream.h"

namespace ebook::gui {
namespace {

std::string Page(const std::string& text) {
  return "<html><body><p>" + text + "</p><p style='margin-top:2000px' id=sec>section</p>" +
         "</body></html>";
}

// Many nodes before the last page's, so its node starts out of view.
std::string Outline() {
  std::string outline = "Home\tHOME.HTM\nPart\tA.HTM\n  Section\tA.HTM#sec\nOther\tB.HTM\n";
  for (int i = 0; i < 60; ++i) outline += "Filler " + std::to_string(i) + "\tFILLER.HTM\n";
  return outline + "Last\tC.HTM\n";
}

BookImage FollowBook(bool folder) {
  return MakeBook(SettingsText(Switches({{DataSwitch::SearchButton, '1'},
                                         {DataSwitch::FolderMode, folder ? '1' : '0'}}),
                               "HOME.HTM",
                               "[cInfo]\r\ntitle=Follow\r\nenumber=7\r\n[cEve]\r\nbookmark=1\r\n"
                               "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"),
                  {{"HOME.HTM", Page("home")},
                   {"A.HTM", Page("a")},
                   {"B.HTM", Page("b")},
                   {"C.HTM", Page("a lantern")},
                   {"FILLER.HTM", Page("filler")},
                   {"XTOC.ORVC", WriteContentsStream(ParseContentsOutline(Outline()))}});
}

void FollowLink(Viewer& v, const std::string& href) {
  RunScript(v.view(), "var a = document.createElement('a'); a.href = '" + href +
                          "'; document.body.appendChild(a); a.click(); 1");
}

// Opens the search's one result, then shows the contents again.
void OpenSearchResult(Viewer& v, const std::string& address) {
  v.w().RunCommand(ToolbarCommand::Search);
  v.w().sidePanel().search().queryField().ChangeValue("LANTERN");
  const int searches = v.w().search().searchesFinished();
  v.w().search().StartSearch();
  ASSERT_TRUE(RunUntil([&] { return v.w().search().searchesFinished() == searches + 1; }));
  wxTreeCtrl& results = v.w().sidePanel().search().resultsTree();
  wxTreeItemIdValue cookie;
  const wxTreeItemId first = results.GetFirstChild(results.GetRootItem(), cookie);
  ASSERT_TRUE(first.IsOk());
  results.SelectItem(first);
  v.w().search().OpenSelectedResult();
  ASSERT_TRUE(v.WaitAddress(address));
  v.w().RunCommand(ToolbarCommand::Contents);
}

TEST(ContentsFollow, TreeAfterLinkAnchorSearchResultBackAndBookmark) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder mode" : "protocol mode");
    MemoryBookmarkStore store;
    std::string prefix;
    {
      Viewer v(FollowBook(folder), "", &store);
      prefix = folder ? "file://" + v.w().location().prefix() : std::string("ebook://pages/");
      ASSERT_TRUE(v.WaitAddress(prefix + "HOME.HTM"));
      EXPECT_EQ(Selected(v.w()), "Home");  // the first page shown, too
      wxTreeCtrl& tree = v.w().sidePanel().contents().tree();

      const struct {
        const char* name;
        std::function<void()> act;
        const char* address;  // after the prefix
        const char* node;
      } steps[] = {
          {"a link", [&] { FollowLink(v, "b.htm"); }, "b.htm", "Other"},
          {"a link to an anchor", [&] { FollowLink(v, "A.HTM#sec"); }, "A.HTM#sec", "Section"},
          {"Back", [&] { v.pane().GoBack(); }, "b.htm", "Other"},
          {"a search result", [&] { OpenSearchResult(v, prefix + "C.HTM"); }, "C.HTM", "Last"},
          {"Back again", [&] { v.pane().GoBack(); }, "b.htm", "Other"},
          {"a link to the last page", [&] { FollowLink(v, "c.htm"); }, "c.htm", "Last"},
      };
      for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = v.loads();
        v.pane().FocusPage();
        step.act();
        ASSERT_TRUE(v.WaitAddress(prefix + step.address));
        EXPECT_EQ(Selected(v.w()), step.node);
        EXPECT_TRUE(tree.IsVisible(tree.GetSelection()));  // scrolled into view
        // Settle, then: the page was not opened again from the tree, and the
        // tree did not take the focus.
        RunUntil([] { return false; }, 300);
        EXPECT_EQ(v.loads(), before + 1);
        EXPECT_NE(wxWindow::FindFocus(), &tree);
      }
      ASSERT_TRUE(v.CloseAndWait());
    }
    // Reopened at the bookmark (the last page): its node is selected.
    Viewer again(FollowBook(folder), "", &store);
    const std::string reopened =
        folder ? "file://" + again.w().location().prefix() : std::string("ebook://pages/");
    ASSERT_TRUE(again.WaitAddress(reopened + "c.htm"));
    EXPECT_EQ(Selected(again.w()), "Last");
    wxTreeCtrl& tree = again.w().sidePanel().contents().tree();
    EXPECT_TRUE(tree.IsVisible(tree.GetSelection()));
  }
}

TEST(ContentsFollow, LongContentsFillsWholeInOrderAndShowsThePage) {
  // Far more nodes than the tree takes at once; the book opens on the last.
  std::string outline = "Home\tHOME.HTM\n";
  for (int part = 0; part < 40; ++part) {
    outline += "Part " + std::to_string(part) + "\tFILLER.HTM\n";
    for (int i = 0; i < 100; ++i) {
      outline += "  Section " + std::to_string(part) + "." + std::to_string(i);
      outline += part == 3 && i == 7 ? "\tB.HTM\n" : "\tFILLER.HTM\n";
    }
  }
  // Top-level nodes beyond what the tree takes at once.
  for (int note = 0; note < 2100; ++note)
    outline += "Note " + std::to_string(note) + "\tFILLER.HTM\n";
  outline += "Last\tC.HTM\n";
  const ContentsTree toc = ParseContentsOutline(outline);
  Viewer v(MakeBook(SettingsText(Switches({}), "C.HTM", "[PFiles]\r\nUseTOC=1\r\nUseTOCauto=1\r\n"),
                    {{"HOME.HTM", Page("home")},
                     {"B.HTM", Page("b")},
                     {"C.HTM", Page("c")},
                     {"FILLER.HTM", Page("filler")},
                     {"XTOC.ORVC", WriteContentsStream(toc)}}));
  ASSERT_TRUE(v.WaitAddress("ebook://pages/C.HTM"));
  wxTreeCtrl& tree = v.w().sidePanel().contents().tree();
  ASSERT_TRUE(RunUntil(
      [&] { return tree.GetChildrenCount(tree.GetRootItem(), false) == toc.topLevel().size(); }));
  RunUntil([] { return false; }, 200);
  EXPECT_EQ(Selected(v.w()), "Last");
  EXPECT_TRUE(tree.IsVisible(tree.GetSelection()));
  // A node's children are made when it opens.
  EXPECT_LT(tree.GetCount(), toc.Count());
  tree.ExpandAll();
  EXPECT_EQ(tree.GetCount(), toc.Count());

  // Every node once, in the model's order and nesting.
  std::vector<std::pair<std::string, int>> shown;
  std::vector<std::pair<wxTreeItemId, int>> pending;
  wxTreeItemIdValue cookie;
  std::vector<wxTreeItemId> top;
  for (wxTreeItemId c = tree.GetFirstChild(tree.GetRootItem(), cookie); c.IsOk();
       c = tree.GetNextChild(tree.GetRootItem(), cookie))
    top.push_back(c);
  for (auto it = top.rbegin(); it != top.rend(); ++it) pending.emplace_back(*it, 0);
  while (!pending.empty()) {
    const auto [item, depth] = pending.back();
    pending.pop_back();
    shown.emplace_back(tree.GetItemText(item).ToStdString(), depth);
    std::vector<wxTreeItemId> children;
    for (wxTreeItemId c = tree.GetFirstChild(item, cookie); c.IsOk();
         c = tree.GetNextChild(item, cookie))
      children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      pending.emplace_back(*it, depth + 1);
  }
  ASSERT_EQ(shown.size(), toc.Count());
  for (std::size_t i = 0; i < toc.Count(); ++i) {
    const ContentsNode* node = toc.NodeAt(i);
    ASSERT_EQ(shown[i], std::make_pair(std::string(node->caption()), node->parent() ? 1 : 0))
        << "node " << i;
  }

  // The tree still follows the pages shown.
  FollowLink(v, "b.htm");
  ASSERT_TRUE(v.WaitAddress("ebook://pages/b.htm"));
  EXPECT_EQ(Selected(v.w()), "Section 3.7");
}

}  // namespace
}  // namespace ebook::gui
