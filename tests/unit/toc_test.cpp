// Contents tree model, contents stream loader and writer, contents outline.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "navigation/ContentsOutline.h"
#include "navigation/TocStream.h"
#include "navigation/TocTree.h"

namespace ebook {
namespace {

// Lays the value out low byte first, so I32(1) is 01 00 00 00. The cast to unsigned comes first so
// that a negative value shifts as a plain bit pattern: I32(-1) is four FF bytes. The braces build
// the string from four characters, which keeps zero bytes that a C string would end at.
std::string I32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8 & 0xFF),
          static_cast<char>(u >> 16 & 0xFF), static_cast<char>(u >> 24 & 0xFF)};
}

// Uses the same MakeTocRecord the tree code offers, then turns its bytes into a string that can be
// joined to a stream. The layout of the record itself is pinned separately, in PageNameOfRecord.
std::string PageRecord(std::string_view page) {
  const auto r = MakeTocRecord(page);
  return std::string(r.begin(), r.end());
}

// One record up to its child count; the children's records follow it.
std::string Rec(std::string_view caption, std::int32_t level, std::string_view data,
                std::int32_t children, std::int32_t image = 0, std::int32_t state = 0,
                std::int32_t selected = 0) {
  // The two length fields come from the real sizes, while the child count is written as given, so
  // a test can claim children that do not follow. Seven four-byte numbers surround the two texts:
  // Rec("A", 1, "", 0) is 7 * 4 + 1 = 29 bytes.
  return I32(static_cast<std::int32_t>(caption.size())) + std::string(caption) + I32(level) +
         I32(image) + I32(state) + I32(selected) + I32(static_cast<std::int32_t>(data.size())) +
         std::string(data) + I32(children);
}

// Pre-order "caption@level" list: shows structure and order at once.
std::string Shape(const TocTree& tree) {
  std::string out;
  // The bound matters because NodeAt returns null from Count() on, and the result is dereferenced
  // at once.
  for (std::size_t i = 0; i < tree.Count(); ++i) {
    const TocNode& n = *tree.NodeAt(i);
    // An empty caption still leaves "@1" behind, so from the second node on a blank is set even
    // when the captions before it were empty.
    if (!out.empty()) out += ' ';
    out += n.caption + "@" + std::to_string(n.level());
  }
  return out;
}

TEST(TocTree, PreOrderWalkAndNodeFacts) {
  TocTree tree;
  TocNode* a = tree.AddTopLevel("A");
  TocNode* a1 = tree.AddChild(a, "A1");
  TocNode* a1x = tree.AddChild(a1, "A1x");
  TocNode* a2 = tree.AddChild(a, "A2");
  // A null parent makes a top-level node, so B is a sibling of A and not a child of the node added
  // last.
  TocNode* b = tree.AddChild(nullptr, "B");
  TocNode* c = tree.AddTopLevel("C");
  TocNode* c1 = tree.AddChild(c, "C1");
  const std::vector<TocNode*> order{a, a1, a1x, a2, b, c, c1};

  // Stops the test on a wrong count, since the loop below dereferences pointers and compares
  // places for exactly this many nodes.
  ASSERT_EQ(tree.Count(), order.size());
  EXPECT_EQ(tree.First(), a);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]->caption);
    EXPECT_EQ(tree.NodeAt(i), order[i]);
    EXPECT_EQ(tree.IndexOf(*order[i]), i);
    // The walk crosses levels: the successor of A1x is A2, its parent's sibling, and that of A2 is
    // the top-level B. Both ends of the walk answer null.
    EXPECT_EQ(tree.Successor(*order[i]), i + 1 < order.size() ? order[i + 1] : nullptr);
    EXPECT_EQ(tree.Predecessor(*order[i]), i > 0 ? order[i - 1] : nullptr);
  }
  EXPECT_EQ(tree.NodeAt(order.size()), nullptr);

  EXPECT_EQ(a1x->parent(), a1);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(a2->indexAmongSiblings(), 1u);
  // Top-level nodes count as siblings of one another: A is 0, B is 1 and C is 2. Levels start at 0
  // as well, which gives A1x level 2.
  EXPECT_EQ(c->indexAmongSiblings(), 2u);
  EXPECT_EQ(a1x->level(), 2u);

  // Pictures follow the node's place and expansion, never the stored indexes.
  a->imageIndex = 2;
  a1->imageIndex = 0;
  EXPECT_EQ(PictureOf(*a), kTocPictureClosedBook);
  a->expanded = true;
  EXPECT_EQ(PictureOf(*a), kTocPictureOpenBook);
  // A1 has a child and still gets the page picture, while the collapsed top-level A got a closed
  // book. Having children is therefore not enough to make a node a book.
  EXPECT_EQ(PictureOf(*a1), kTocPicturePage);

  // Adding after a walk refreshes the order.
  TocNode* a3 = tree.AddChild(a, "A3");
  EXPECT_EQ(tree.Successor(*a2), a3);
  // A3 slips in between A2 and B, which pushes C1 from place 6 to place 7. An order remembered
  // from the first walk would have nothing at 7.
  EXPECT_EQ(tree.NodeAt(7), c1);
}

TEST(TocTree, SelectionRaisesOneEventPerChange) {
  TocTree tree;
  TocNode* a = tree.AddTopLevel("A");
  TocNode* b = tree.AddTopLevel("B");
  // Captions are copied as the events arrive, because the nodes are gone by the time the list is
  // compared after Clear.
  std::vector<std::string> seen;
  tree.AddSelectionListener([&](TocNode* n) {
    // The tree already reports the new selection while its listeners run.
    EXPECT_EQ(tree.Selected(), n);
    seen.push_back(n ? n->caption : "-");
  });

  tree.Select(nullptr);  // no change
  tree.Select(a);
  tree.Select(a);  // no change
  tree.Select(b);
  tree.Select(nullptr);
  tree.Select(a);
  // A is selected at this point, so clearing raises a last event with null, the closing "-" in the
  // expected list. Seven calls, two of them without a change, make five events.
  tree.Clear();  // the selection disappears with the nodes
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "-", "A", "-"}));
  EXPECT_EQ(tree.Count(), 0u);
  EXPECT_EQ(tree.First(), nullptr);
}

TEST(TocTree, ListenerThatReselectsAndRemoval) {
  TocTree tree;
  TocNode* a = tree.AddTopLevel("A");
  TocNode* b = tree.AddTopLevel("B");
  std::vector<std::string> first, second;
  tree.AddSelectionListener([&](TocNode* n) {
    first.push_back(n ? n->caption : "-");
    // Selects from inside the event for A. The inner call tells both listeners about B; back in
    // the outer call, the second listener must not be told about A any more, or it would end on a
    // selection that no longer holds. The test for A keeps the listener from calling itself
    // without end.
    if (n == a) tree.Select(b);  // redirect
  });
  const int id =
      tree.AddSelectionListener([&](TocNode* n) { second.push_back(n ? n->caption : "-"); });
  tree.Select(a);
  EXPECT_EQ(tree.Selected(), b);
  EXPECT_EQ(first, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(second, (std::vector<std::string>{"B"}));  // A was overtaken before it heard

  tree.RemoveSelectionListener(id);
  // A real change from B to null, so a listener still registered would have been called and the
  // second list would have grown to two entries.
  tree.Select(nullptr);
  EXPECT_EQ(second.size(), 1u);
}

TEST(TocTree, MoveKeepsListenersWithTheirObject) {
  TocTree target;
  int events = 0;
  target.AddSelectionListener([&](TocNode*) { ++events; });
  TocTree source;
  source.AddTopLevel("X");
  // Only the nodes change owner. The listener was registered on the target and must survive the
  // assignment, and the source must be left with no nodes.
  target = std::move(source);
  EXPECT_EQ(source.Count(), 0u);
  ASSERT_EQ(target.Count(), 1u);
  target.Select(target.First());
  // Exactly one event: the Select call raised it, and moving the nodes in raised none.
  EXPECT_EQ(events, 1);
}

TEST(TocTree, VeryDeepTreeIsWalkedAndFreedWithoutRecursion) {
  TocTree tree;
  TocNode* node = tree.AddTopLevel("0");
  // Each node becomes the only child of the one before, a single chain of 200000 levels. A walk,
  // level lookup or release that called itself once per level would need that many stack frames.
  for (int i = 1; i < 200000; ++i) node = tree.AddChild(node, "n");
  EXPECT_EQ(tree.NodeAt(199999), node);
  EXPECT_EQ(node->level(), 199999u);
  tree.Clear();
  EXPECT_EQ(tree.Count(), 0u);
}

TEST(TocTree, PageNameOfRecord) {
  // The cases share one layout: the byte at offset 256 holds the length of the name, and the name
  // starts at offset 257. Data that ends before the length byte, or before the name is complete,
  // gives an empty page name instead of a partial one.
  struct Case {
    const char* name;
    std::string data;
    std::string page;
  };
  std::string shortName(257, '\0');
  std::string cut(258, '\0');
  cut[256] = 5;  // claims 5 bytes, holds 1
  // Ends with the last byte of the name, without the padding of a full record: 257 bytes up to the
  // name plus 3 for it.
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
    TocTree tree;
    TocNode* n = tree.AddTopLevel("x");
    // Puts the bytes in directly, since MakeTocRecord could not produce the short and damaged
    // records.
    n->data.assign(c.data.begin(), c.data.end());
    EXPECT_EQ(PageNameOf(*n), c.page);
  }
  // The length has to fit one byte. Keeping only the low byte of 300 would store 44, and the name
  // would be read back as 44 characters.
  EXPECT_EQ(MakeTocRecord(std::string(300, 'q')).at(256), 255);  // cut, never wrapped
}

TEST(TocStream, LoadsFieldsStructureAndRaisesNodeLoaded) {
  // The root count of 2 covers Intro and End. Intro claims two children, the empty caption and
  // Loose, and Loose claims one.
  const std::string stream = I32(2) +                                                //
                             Rec("Intro", 1, PageRecord("INTRO.HTM"), 2, 7, 8, 9) +  //
                             Rec("", 1, PageRecord("A.HTM"), 0) +  // empty caption
                             Rec("Loose", 0, PageRecord(""), 1) +  // level 0 in a child list
                             Rec("Under loose", 5, "", 0) +        //
                             Rec("End", -3, "", 0);
  TocTree tree;
  std::vector<std::string> loaded;
  const auto status = LoadTree(tree, stream, [&](TocTree& t, TocNode& n) {
    // Each node is complete, and announced before its children exist.
    EXPECT_EQ(t.Count(), loaded.size() + 1);
    EXPECT_TRUE(n.children().empty());
    loaded.push_back(n.caption + ":" + PageNameOf(n));
  });
  EXPECT_EQ(status, TocLoadStatus::kComplete);
  // A stored level of 0 lifts Loose to the top although it stands in Intro's child list, and its
  // own child follows it. Other stored levels have no effect: 5 and -3 leave their nodes where the
  // child counts put them.
  EXPECT_EQ(Shape(tree), "Intro@0 @1 Loose@0 Under loose@1 End@0");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Intro:INTRO.HTM", ":A.HTM",
                                              "Loose:", "Under loose:", "End:"}));
  const TocNode& intro = *tree.First();
  EXPECT_EQ(intro.imageIndex, 7);
  EXPECT_EQ(intro.stateIndex, 8);
  EXPECT_EQ(intro.selectedIndex, 9);
  EXPECT_EQ(intro.data.size(), kTocRecordSize);
  // A data size of 0 stays empty data; the loader does not fill it up to a full record.
  EXPECT_TRUE(tree.NodeAt(3)->data.empty());
  EXPECT_EQ(tree.Selected(), nullptr);  // loading selects nothing
}

TEST(TocStream, ReloadReplacesTheTree) {
  TocTree tree;
  tree.AddTopLevel("old");
  // The callback may be left out. The old node must be gone, not joined by the new one.
  EXPECT_EQ(LoadTree(tree, I32(1) + Rec("new", 1, "", 0)), TocLoadStatus::kComplete);
  EXPECT_EQ(Shape(tree), "new@0");
}

std::string Nested(int depth) {
  std::string s = I32(1);
  // Each record but the last claims one child, and because children follow their parent directly,
  // joining the records nests them. Nested(2) is a root count of 1, a "d" with one child and a "d"
  // with none.
  for (int i = 0; i < depth; ++i) s += Rec("d", 1, "", i + 1 < depth ? 1 : 0);
  return s;
}

// Damaged streams keep the nodes read before the damage, and never read or
// allocate past the end.
TEST(TocStream, DamagedStreams) {
  struct Case {
    const char* name;
    std::string stream;
    TocLoadStatus status;
    std::size_t nodes;
  };
  const std::string one = Rec("A", 1, PageRecord("A.HTM"), 0);
  // A node counts once its record is read up to and including the child count. A cut inside that
  // count therefore leaves 0 nodes, while a huge count leaves its node plus the one child that
  // follows, 2 in all. Negative sizes and counts read as 0 and are no damage. The cut at 100 bytes
  // falls inside the data, which begins at byte 25 of the record.
  const std::vector<Case> cases = {
      {"empty stream", "", TocLoadStatus::kComplete, 0},
      {"root count 0", I32(0), TocLoadStatus::kComplete, 0},
      {"negative root count", I32(-5), TocLoadStatus::kComplete, 0},
      {"negative caption and data sizes",
       I32(1) + I32(-4) + I32(1) + I32(0) + I32(0) + I32(0) + I32(-512) + I32(0),
       TocLoadStatus::kComplete, 1},
      {"negative child count", I32(1) + Rec("A", 1, "", -7), TocLoadStatus::kComplete, 1},
      {"bytes after the last record", I32(1) + one + "junk", TocLoadStatus::kComplete, 1},
      {"half a root count", "\x01\x00", TocLoadStatus::kTruncated, 0},
      {"root count larger than what follows", I32(3) + one + one, TocLoadStatus::kTruncated, 2},
      {"huge root count", I32(0x7FFFFFFF) + one, TocLoadStatus::kTruncated, 1},
      {"huge caption length", I32(1) + I32(0x7FFFFFFF) + "abc", TocLoadStatus::kTruncated, 0},
      {"huge data size",
       I32(1) + I32(1) + "A" + I32(1) + I32(0) + I32(0) + I32(0) + I32(0x7FFFFFF0) +
           std::string(600, 'x'),
       TocLoadStatus::kTruncated, 0},
      {"data cut short", I32(1) + one.substr(0, 100), TocLoadStatus::kTruncated, 0},
      {"child count cut short", I32(1) + one.substr(0, one.size() - 2), TocLoadStatus::kTruncated,
       0},
      {"huge child count", I32(1) + Rec("A", 1, "", 0x7FFFFFFF) + one, TocLoadStatus::kTruncated,
       2},
      {"nesting at the limit", Nested(static_cast<int>(kMaxTocNesting)), TocLoadStatus::kComplete,
       kMaxTocNesting},
      {"nesting past the limit", Nested(static_cast<int>(kMaxTocNesting) + 1),
       TocLoadStatus::kTooDeep, kMaxTocNesting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TocTree tree;
    EXPECT_EQ(LoadTree(tree, c.stream), c.status);
    EXPECT_EQ(tree.Count(), c.nodes);
  }
}

TEST(TocStream, ReadCountedString) {
  struct Case {
    std::string bytes;
    std::string text;
    bool failed;
  };
  const std::vector<Case> cases = {
      {I32(3) + "abcd", "abc", false}, {I32(0) + "abc", "", false}, {I32(-1) + "abc", "", false},
      {I32(4) + "abc", "", true},      {"\x03", "", true},
  };
  for (const auto& c : cases) {
    ByteReader in(c.bytes);
    EXPECT_EQ(ReadCountedString(in), c.text);
    // An empty result alone is ambiguous: a count of 0 or -1 gives it without failure, and so does
    // a count of 4 with three bytes left, which fails. The flag tells them apart, and a cut text
    // is never returned in part.
    EXPECT_EQ(in.failed(), c.failed);
  }
}

TEST(TocStream, WriterLayout) {
  TocTree tree;
  TocNode* n = tree.AddTopLevel("Cap");
  n->imageIndex = 5;  // the writer stores 0 whatever the node holds
  n->data = MakeTocRecord("P.HTM");
  tree.AddChild(n, "H");  // a heading still gets a full record
  // Both records carry level 1, although H is a child. Nesting is told by the child counts alone;
  // a level of 0 would make the loader lift the node to the top.
  const std::string expected =
      I32(1) + Rec("Cap", 1, PageRecord("P.HTM"), 1) + Rec("H", 1, PageRecord(""), 0);
  EXPECT_EQ(WriteTocStream(tree), expected);
}

TEST(ContentsOutline, RoundTripsThroughTheStream) {
  // Two blanks stand for one level, and the first TAB ends the caption. The text is already in the
  // form the formatter writes, with a TAB even after a heading, so the result can be compared byte
  // for byte. The last name has 255 bytes, the most the length byte can state.
  const std::string outline =
      "Cover\tINDEX.HTM\n"
      "Part 1\t\n"
      "  Chapter 1\tCHAPTER1/INTRO.HTM\n"
      "    Deeper still\t  spaced name.htm \n"
      "      \tEMPTY-CAPTION.HTM\n"
      "  Chapter 2\tCHAPTER2/A\tB.HTM\n"
      "Last\t" +
      std::string(255, 'Z') + "\n";
  const TocTree parsed = ParseContentsOutline(outline);
  EXPECT_EQ(Shape(parsed), "Cover@0 Part 1@0 Chapter 1@1 Deeper still@2 @3 Chapter 2@1 Last@0");
  EXPECT_EQ(PageNameOf(*parsed.NodeAt(3)), "  spaced name.htm ");
  // Only the first TAB of a line separates, so a later one belongs to the page name.
  EXPECT_EQ(PageNameOf(*parsed.NodeAt(5)), "CHAPTER2/A\tB.HTM");
  EXPECT_EQ(FormatContentsOutline(parsed), outline);

  TocTree loaded;
  // Passing through the stream as well shows that captions, names and nesting survive in binary
  // form. The loader must report a complete load first, or the comparison below would be about a
  // partial tree.
  ASSERT_EQ(LoadTree(loaded, WriteTocStream(parsed)), TocLoadStatus::kComplete);
  EXPECT_EQ(FormatContentsOutline(loaded), outline);
}

TEST(ContentsOutline, LenientForms) {
  struct Case {
    const char* name;
    std::string text;
    std::string formatted;
  };
  // The expected text is the normal form: LF line ends, and a TAB on each line. A line of three
  // blanks is skipped as blank before its indent is judged, whereas three blanks before a caption
  // are an error.
  const std::vector<Case> cases = {
      {"empty text", "", ""},
      {"no TAB is a heading", "Part\n  Sub\tS.HTM", "Part\t\n  Sub\tS.HTM\n"},
      {"CR LF line ends", "A\tA.HTM\r\n  B\r\n", "A\tA.HTM\n  B\t\n"},
      {"blank lines skipped", "\n   \nA\tA.HTM\n\n", "A\tA.HTM\n"},
      {"back up several levels", "A\n  B\n    C\nD\n", "A\t\n  B\t\n    C\t\nD\t\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatContentsOutline(ParseContentsOutline(c.text)), c.formatted);
  }
}

TEST(ContentsOutline, MalformedLinesNameTheirLine) {
  struct Case {
    std::string text;
    std::size_t line;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"  A\tA.HTM\n", 1, "first entry must not be indented"},
      {"A\n\n    B\n", 3, "2 levels deeper"},
      {"A\n   B\n", 2, "3 spaces"},
      {"A\n  B\t" + std::string(256, 'x') + "\n", 2, "256 bytes"},
  };
  for (const auto& c : cases) {
    // Cut to 20 bytes so that the line with the long name does not flood the failure message.
    SCOPED_TRACE(c.text.substr(0, 20));
    try {
      ParseContentsOutline(c.text);
      // Reached only if nothing was thrown; without it, a malformed outline that parses would pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const OutlineError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line) + ": "),
                std::string::npos);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // Nesting the loader would refuse is refused here already.
  std::string deep;
  // The bound is inclusive: the lines run from level 0 to level kMaxTocNesting, one level more
  // than is allowed.
  for (std::size_t i = 0; i <= kMaxTocNesting; ++i) deep += std::string(2 * i, ' ') + "n\n";
  EXPECT_THROW(ParseContentsOutline(deep), OutlineError);
}

TEST(ContentsOutline, FormatKeepsEveryNodeOnOneLine) {
  TocTree tree;
  TocNode* n = tree.AddTopLevel("a\tb\nc");
  n->data = MakeTocRecord("x\r\ny");
  // Each control character becomes one blank, so the CR LF in the page name leaves two. A TAB left
  // in the caption would be read back as the separator, and a line break as the start of another
  // entry.
  EXPECT_EQ(FormatContentsOutline(tree), "a b c\tx  y\n");
}

}  // namespace
}  // namespace ebook
