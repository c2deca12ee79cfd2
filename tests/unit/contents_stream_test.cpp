// The contents stream loader and writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContentsStreamBuilder.h"
#include "navigation/ContentsStream.h"
#include "navigation/ContentsTree.h"

namespace ebook {
namespace {

using test::I32;
using test::PageRecord;
using test::Rec;
using test::Shape;

TEST(ContentsStream, LoadsFieldsStructureAndRaisesNodeLoaded) {
  const std::string stream = I32(2) +                                                //
                             Rec("Intro", 1, PageRecord("INTRO.HTM"), 2, 7, 8, 9) +  //
                             Rec("", 1, PageRecord("A.HTM"), 0) +  // empty caption
                             Rec("Loose", 0, PageRecord(""), 1) +  // level 0 in a child list
                             Rec("Under loose", 5, "", 0) +        //
                             Rec("End", -3, "", 0);
  ContentsTree tree;
  std::vector<std::string> loaded;
  const auto status = LoadTree(tree, stream, [&](ContentsTree& t, ContentsNode& n) {
    // Each node is complete, and announced before its children exist.
    EXPECT_EQ(t.Count(), loaded.size() + 1);
    EXPECT_TRUE(n.children().empty());
    loaded.push_back(std::string(n.caption()) + ":" + PageNameOf(n));
  });
  EXPECT_EQ(status, ContentsLoadStatus::kComplete);
  // Intro counts Loose among its two children, yet the stored level 0 lifts Loose to the top, and
  // Under loose still hangs below it. The levels 5 and -3 move nothing: depth comes from the child
  // counts.
  EXPECT_EQ(Shape(tree), "Intro@0 @1 Loose@0 Under loose@1 End@0");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Intro:INTRO.HTM", ":A.HTM",
                                              "Loose:", "Under loose:", "End:"}));
  const ContentsNode& intro = *tree.First();
  EXPECT_EQ(intro.imageIndex, 7);
  EXPECT_EQ(intro.stateIndex, 8);
  EXPECT_EQ(intro.selectedIndex, 9);
  EXPECT_EQ(intro.recordSize(), kContentsRecordSize);
  // Under loose was stored with no data at all, so its record stays empty and is not padded to the
  // full size.
  EXPECT_EQ(tree.NodeAt(3)->recordSize(), 0u);
  EXPECT_EQ(tree.Selected(), nullptr);  // loading selects nothing
}

TEST(ContentsStream, ReloadReplacesTheTree) {
  ContentsTree tree;
  tree.AddTopLevel("old");
  EXPECT_EQ(LoadTree(tree, I32(1) + Rec("new", 1, "", 0)), ContentsLoadStatus::kComplete);
  EXPECT_EQ(Shape(tree), "new@0");
}

// A chain of single children: Nested(3) writes the child counts 1, 1 and 0, so the depth equals
// the number of records.
std::string Nested(int depth) {
  std::string s = I32(1);
  for (int i = 0; i < depth; ++i) s += Rec("d", 1, "", i + 1 < depth ? 1 : 0);
  return s;
}

// Damaged streams keep the nodes read before the damage, and never read or
// allocate past the end.
TEST(ContentsStream, DamagedStreams) {
  // The field nodes is what must remain in the tree after the load. A record cut anywhere, even
  // within the child count that ends it, adds no node, while whole records before it stay.
  struct Case {
    const char* name;
    std::string stream;
    ContentsLoadStatus status;
    std::size_t nodes;
  };
  const std::string one = Rec("A", 1, PageRecord("A.HTM"), 0);
  // Negative sizes and counts read as zero and are no damage. A count that is too large is found
  // only when the bytes run out: with the huge child count, the second record is still read as a
  // child of the first, which leaves two nodes before kTruncated.
  const std::vector<Case> cases = {
      {"empty stream", "", ContentsLoadStatus::kComplete, 0},
      {"root count 0", I32(0), ContentsLoadStatus::kComplete, 0},
      {"negative root count", I32(-5), ContentsLoadStatus::kComplete, 0},
      {"negative caption and data sizes",
       I32(1) + I32(-4) + I32(1) + I32(0) + I32(0) + I32(0) + I32(-512) + I32(0),
       ContentsLoadStatus::kComplete, 1},
      {"negative child count", I32(1) + Rec("A", 1, "", -7), ContentsLoadStatus::kComplete, 1},
      {"bytes after the last record", I32(1) + one + "junk", ContentsLoadStatus::kComplete, 1},
      {"half a root count", "\x01\x00", ContentsLoadStatus::kTruncated, 0},
      {"root count larger than what follows", I32(3) + one + one, ContentsLoadStatus::kTruncated,
       2},
      {"huge root count", I32(0x7FFFFFFF) + one, ContentsLoadStatus::kTruncated, 1},
      {"huge caption length", I32(1) + I32(0x7FFFFFFF) + "abc", ContentsLoadStatus::kTruncated, 0},
      {"huge data size",
       I32(1) + I32(1) + "A" + I32(1) + I32(0) + I32(0) + I32(0) + I32(0x7FFFFFF0) +
           std::string(600, 'x'),
       ContentsLoadStatus::kTruncated, 0},
      {"data cut short", I32(1) + one.substr(0, 100), ContentsLoadStatus::kTruncated, 0},
      {"child count cut short", I32(1) + one.substr(0, one.size() - 2),
       ContentsLoadStatus::kTruncated, 0},
      {"huge child count", I32(1) + Rec("A", 1, "", 0x7FFFFFFF) + one,
       ContentsLoadStatus::kTruncated, 2},
      {"nesting at the limit", Nested(static_cast<int>(kMaxContentsNesting)),
       ContentsLoadStatus::kComplete, kMaxContentsNesting},
      {"nesting past the limit", Nested(static_cast<int>(kMaxContentsNesting) + 1),
       ContentsLoadStatus::kTooDeep, kMaxContentsNesting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ContentsTree tree;
    EXPECT_EQ(LoadTree(tree, c.stream), c.status);
    EXPECT_EQ(tree.Count(), c.nodes);
  }
}

// A stream of more records than the limit stops at it, keeping those read.
TEST(ContentsStream, RecordsPastTheLimitAreDamage) {
  const std::string one = Rec("A", 1, PageRecord("A.HTM"), 0);
  const std::string parent = Rec("P", 1, "", 2);
  ContentsTree tree;
  // Exactly as many records as the limit is still complete; only a further one gives kTooMany. The
  // tree is reused because each load replaces its nodes.
  EXPECT_EQ(LoadTree(tree, I32(3) + one + one + one, {}, 3), ContentsLoadStatus::kComplete);
  EXPECT_EQ(LoadTree(tree, I32(3) + one + one + one, {}, 2), ContentsLoadStatus::kTooMany);
  EXPECT_EQ(tree.Count(), 2u);
  // The limit covers the whole tree, not one list: the parent and its first child use up the two
  // records allowed, and the second child is refused.
  EXPECT_EQ(LoadTree(tree, I32(1) + parent + one + one, {}, 2), ContentsLoadStatus::kTooMany)
      << "children count too";
  EXPECT_EQ(tree.Count(), 2u);
  EXPECT_GT(kMaxContentsNodes, 1'000'000u);
  EXPECT_EQ(ContentsProblem(ContentsLoadStatus::kTruncated, 7),
            "the contents end early, after 7 entries");
  // A complete load has no problem to tell, so the message is empty whatever the number of
  // entries.
  EXPECT_EQ(ContentsProblem(ContentsLoadStatus::kComplete, 7), "");
}

TEST(ContentsStream, ReadCountedString) {
  struct Case {
    std::string bytes;
    std::string text;
    bool failed;
  };
  // A length of zero or less gives an empty string and is no failure. A length beyond the data
  // fails and yields nothing, not the part that is there: 4 with "abc" behind it gives "". Bytes
  // after the counted ones, like the "d" in the first case, are left unread.
  const std::vector<Case> cases = {
      {I32(3) + "abcd", "abc", false}, {I32(0) + "abc", "", false}, {I32(-1) + "abc", "", false},
      {I32(4) + "abc", "", true},      {"\x03", "", true},
  };
  for (const auto& c : cases) {
    ByteReader in(c.bytes);
    EXPECT_EQ(ReadCountedString(in), c.text);
    // The text alone cannot tell an empty string from a failed read, so the reader's state is
    // checked after each one.
    EXPECT_EQ(in.failed(), c.failed);
  }
}

TEST(ContentsStream, WriterLayout) {
  ContentsTree tree;
  ContentsNode* n = tree.AddTopLevel("Cap", MakeContentsRecord("P.HTM"));
  n->imageIndex = 5;      // the writer stores 0 whatever the node holds
  tree.AddChild(n, "H");  // a heading still gets a full record
  // Both records carry level 1 although H stands one level deeper. A 0 on H would lift it to the
  // top when the stream is loaded again, as happens to Loose in the first test.
  const std::string expected =
      I32(1) + Rec("Cap", 1, PageRecord("P.HTM"), 1) + Rec("H", 1, PageRecord(""), 0);
  EXPECT_EQ(WriteContentsStream(tree), expected);
}

}  // namespace
}  // namespace ebook
