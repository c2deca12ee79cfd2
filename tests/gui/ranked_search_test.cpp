// The all-pages search in a real window of a book that asks for ranked
// results, and of one that does not: the order listed, and each result's
// context in its tooltip.

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <string>

#include "Viewer.h"

namespace ebook::gui {
namespace {

BookImage Book(const std::string& rank) {
  return MakeBook(SettingsText(Switches(test::AllButtons()), "A.HTM", "[search]\r\n" + rank),
                  {{"A.HTM", "<title>Home</title><p>lamp</p>"},
                   {"B.TXT", "lamp lamp lamp lamp"},
                   {"C.HTM", "<title>Keeper</title><p>lamp lamp and the long way up</p>"},
                   {"D.HTM", "<title>The Lamp</title><p>lamp</p>"}});
}

// The names listed after a search for `text`, space-separated.
std::string Search(Viewer& v, const std::string& text) {
  SearchPanel& panel = v.w().search();
  const int before = panel.searchesFinished();
  v.w().RunCommand(ToolbarCommand::Search);
  panel.queryField().ChangeValue(text);
  panel.StartSearch();
  EXPECT_TRUE(RunUntil([&] { return panel.searchesFinished() > before; }));
  std::string out;
  for (const std::string& name : panel.resultNames()) out += (out.empty() ? "" : " ") + name;
  return out;
}

TEST(RankedSearch, TheBookChoosesTheOrder) {
  const struct {
    const char* rank;
    const char* listed;
  } cases[] = {
      {"rank=1", "D.HTM C.HTM A.HTM B.TXT"},  // title, then count, text files last
      {"rank=0", "A.HTM B.TXT C.HTM D.HTM"},  // container order
      {"", "A.HTM B.TXT C.HTM D.HTM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rank);
    Viewer v(Book(c.rank));
    ASSERT_TRUE(v.WaitAddress("ebook://pages/A.HTM"));
    EXPECT_EQ(Search(v, "LAMP"), c.listed);

    // Captions follow their pages, and each result's tooltip is its context.
    wxTreeCtrl& tree = v.w().search().resultsTree();
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie);
    for (const std::string& name : v.w().search().resultNames()) {
      ASSERT_TRUE(item.IsOk());
      wxTreeEvent ask(wxEVT_TREE_ITEM_GETTOOLTIP, &tree, item);
      tree.ProcessWindowEvent(ask);
      if (name == "C.HTM") {
        EXPECT_EQ(tree.GetItemText(item), "Keeper");
        EXPECT_EQ(ask.GetToolTip(), "lamp lamp and the long way up");
      }
      if (name == "B.TXT") {
        EXPECT_EQ(tree.GetItemText(item), "B.TXT");
      }
      item = tree.GetNextChild(tree.GetRootItem(), cookie);
    }
  }
}

}  // namespace
}  // namespace ebook::gui
