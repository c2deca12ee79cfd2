// The contents tree model.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContentsStreamBuilder.h"
#include "navigation/ContentsTree.h"

namespace ebook {
namespace {

using test::PageRecord;

TEST(ContentsTree, PreOrderWalkAndNodeFacts) {
  ContentsTree tree;
  ContentsNode* a = tree.AddTopLevel("A");
  ContentsNode* a1 = tree.AddChild(a, "A1");
  ContentsNode* a1x = tree.AddChild(a1, "A1x");
  ContentsNode* a2 = tree.AddChild(a, "A2");
  // A null parent means the top level, so B becomes a sibling of A and C.
  ContentsNode* b = tree.AddChild(nullptr, "B");
  ContentsNode* c = tree.AddTopLevel("C");
  ContentsNode* c1 = tree.AddChild(c, "C1");
  // Each node comes before its children, and they come before its next sibling. NodeAt, IndexOf,
  // Successor and Predecessor must all agree on this one order.
  const std::vector<ContentsNode*> order{a, a1, a1x, a2, b, c, c1};

  ASSERT_EQ(tree.Count(), order.size());
  EXPECT_EQ(tree.First(), a);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(std::string(order[i]->caption()));
    EXPECT_EQ(tree.NodeAt(i), order[i]);
    EXPECT_EQ(tree.IndexOf(*order[i]), i);
    EXPECT_EQ(tree.Successor(*order[i]), i + 1 < order.size() ? order[i + 1] : nullptr);
    EXPECT_EQ(tree.Predecessor(*order[i]), i > 0 ? order[i - 1] : nullptr);
  }
  EXPECT_EQ(tree.NodeAt(order.size()), nullptr);

  EXPECT_EQ(a1x->parent(), a1);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(a2->indexAmongSiblings(), 1u);
  EXPECT_EQ(c->indexAmongSiblings(), 2u);
  EXPECT_EQ(a1x->level(), 2u);

  // Pictures follow the node's place and expansion, never the stored indexes.
  a->imageIndex = 2;
  a1->imageIndex = 0;
  EXPECT_EQ(PictureOf(*a), kContentsPictureClosedBook);
  a->expanded = true;
  EXPECT_EQ(PictureOf(*a), kContentsPictureOpenBook);
  // A1 has a child and is collapsed, just as A was when it showed a closed book, but A1 stands
  // below the top level and gets a page. Having children is not enough for a book.
  EXPECT_EQ(PictureOf(*a1), kContentsPicturePage);

  // Adding after a walk refreshes the order.
  ContentsNode* a3 = tree.AddChild(a, "A3");
  // A3 takes position 4 and pushes B, C and C1 back by one, so C1 moves from 6 to 7.
  EXPECT_EQ(tree.Successor(*a2), a3);
  EXPECT_EQ(tree.NodeAt(7), c1);
}

TEST(ContentsTree, SelectionRaisesOneEventPerChange) {
  ContentsTree tree;
  ContentsNode* a = tree.AddTopLevel("A");
  ContentsNode* b = tree.AddTopLevel("B");
  std::vector<std::string> seen;
  tree.AddSelectionListener([&](ContentsNode* n) {
    // The tree already reports the new selection while its listeners run.
    EXPECT_EQ(tree.Selected(), n);
    seen.push_back(n ? std::string(n->caption()) : "-");
  });

  tree.Select(nullptr);  // no change
  tree.Select(a);
  tree.Select(a);  // no change
  tree.Select(b);
  tree.Select(nullptr);
  tree.Select(a);
  tree.Clear();  // the selection disappears with the nodes
  // Seven calls raise five events: selecting nothing at the start and A a second time change
  // nothing, while Clear counts as a change because A was selected.
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "-", "A", "-"}));
  EXPECT_EQ(tree.Count(), 0u);
  EXPECT_EQ(tree.First(), nullptr);
}

TEST(ContentsTree, ListenerThatReselectsAndRemoval) {
  ContentsTree tree;
  ContentsNode* a = tree.AddTopLevel("A");
  ContentsNode* b = tree.AddTopLevel("B");
  std::vector<std::string> first, second;
  tree.AddSelectionListener([&](ContentsNode* n) {
    first.push_back(n ? std::string(n->caption()) : "-");
    // This inner Select runs to its end before the outer one goes on. It tells both listeners
    // about B; back in the outer call, the second listener is skipped because A is no longer
    // selected. The test for A keeps the redirect from calling itself without end.
    if (n == a) tree.Select(b);  // redirect
  });
  // It must be added after the redirecting listener, or it would hear A before the change to B.
  const int id = tree.AddSelectionListener(
      [&](ContentsNode* n) { second.push_back(n ? std::string(n->caption()) : "-"); });
  tree.Select(a);
  EXPECT_EQ(tree.Selected(), b);
  EXPECT_EQ(first, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(second, (std::vector<std::string>{"B"}));  // A was overtaken before it heard

  tree.RemoveSelectionListener(id);
  tree.Select(nullptr);
  EXPECT_EQ(second.size(), 1u);
}

TEST(ContentsTree, MoveKeepsListenersWithTheirObject) {
  ContentsTree target;
  int events = 0;
  target.AddSelectionListener([&](ContentsNode*) { ++events; });
  ContentsTree source;
  source.AddTopLevel("X");
  target = std::move(source);
  // An ordinary moved-from object may hold anything valid, but a moved-from tree has to be empty.
  EXPECT_EQ(source.Count(), 0u);
  ASSERT_EQ(target.Count(), 1u);
  target.Select(target.First());
  EXPECT_EQ(events, 1);
}

TEST(ContentsTree, VeryDeepTreeIsWalkedAndFreedWithoutRecursion) {
  ContentsTree tree;
  ContentsNode* node = tree.AddTopLevel("0");
  // The nodes form one chain, so a walk or a destructor that called itself per level would need
  // 200000 nested calls and could exhaust the stack.
  for (int i = 1; i < 200000; ++i) node = tree.AddChild(node, "n");
  EXPECT_EQ(tree.NodeAt(199999), node);
  EXPECT_EQ(node->level(), 199999u);
  tree.Clear();
  EXPECT_EQ(tree.Count(), 0u);
}

TEST(ContentsTree, PageNameOfRecord) {
  struct Case {
    const char* name;
    std::string data;
    std::string page;
  };
  // Byte 256 of a record holds the length of the page name and the name starts at 257. A record of
  // 257 bytes is thus the shortest with a length, here 0, which means a heading.
  std::string shortName(257, '\0');
  std::string cut(258, '\0');
  // A name that runs past the end of the record is dropped whole, not returned in part.
  cut[256] = 5;  // claims 5 bytes, holds 1
  std::string exact(257 + 3, '\0');
  exact[256] = 3;
  exact.replace(257, 3, "A.H");
  const std::vector<Case> cases = {
      {"no data", "", ""},
      {"too short for the length byte", std::string(256, 'x'), ""},
      {"heading", shortName, ""},
      {"name cut off", cut, ""},
      {"just long enough", exact, "A.H"},
      {"full record", PageRecord(" ch1.htm "), " ch1.htm "},
      {"longest name", PageRecord(std::string(255, 'p')), std::string(255, 'p')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ContentsTree tree;
    ContentsNode* n = tree.AddTopLevel("x", c.data);
    EXPECT_EQ(PageNameOf(*n), c.page);
  }
  // Stored in one byte without the cut, a length of 300 would wrap to 44.
  EXPECT_EQ(MakeContentsRecord(std::string(300, 'q')).at(256), 255);  // cut, never wrapped
}

}  // namespace
}  // namespace ebook
