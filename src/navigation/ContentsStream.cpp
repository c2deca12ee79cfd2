// Contents stream format. All integers are 32-bit signed little-endian; there
// is no header, magic or trailer:
//
//   stream  := rootCount:int32  record{rootCount}
//   record  := textLength:int32  text[textLength]
//              level:int32  imageIndex:int32  stateIndex:int32  selectedIndex:int32
//              dataSize:int32  data[dataSize]
//              childCount:int32  record{childCount}
//
// A length, size or count of 0 or less means none and no bytes. Records stand
// in pre-order. A record whose level is above 0 becomes the last child of the
// record that contains it (a top-level node at the top); level 0 or less puts
// it at the top level wherever it stands, while its own children still go
// below it. The data block is the node's TOC node record (ContentsTree.h).
//
// Streams come from strangers: every count is checked against the bytes that
// remain before it is acted on, nesting is capped, and the subtree walk keeps
// its own stack instead of recursing.

#include "navigation/ContentsStream.h"

#include <limits>
#include <vector>

#include "common/Counted.h"

namespace ebook {

std::string ReadCountedString(ByteReader& in) {
  std::int32_t length = 0;
  std::string text;
  if (in.ReadInt32(length) && length > 0) {
    if (!in.ReadBytes(static_cast<std::size_t>(length), text)) text.clear();
  }
  return text;
}

namespace {

// Reads one record up to and including its child count and creates its node.
// Returns null, creating nothing, when the record is cut short.
ContentsNode* LoadRecord(ContentsTree& tree, ByteReader& in, ContentsNode* parent,
                         const NodeLoadedHandler& onLoaded, std::int32_t& childCount) {
  std::string caption = ReadCountedString(in);
  std::int32_t level = 0, image = 0, state = 0, selected = 0, dataSize = 0;
  in.ReadInt32(level);
  in.ReadInt32(image);
  in.ReadInt32(state);
  in.ReadInt32(selected);
  in.ReadInt32(dataSize);
  std::string data;
  if (dataSize > 0) in.ReadBytes(static_cast<std::size_t>(dataSize), data);
  in.ReadInt32(childCount);
  if (in.failed()) return nullptr;

  ContentsNode* node = tree.AddChild(level > 0 ? parent : nullptr, caption, data);
  node->imageIndex = image;
  node->stateIndex = state;
  node->selectedIndex = selected;
  if (onLoaded) onLoaded(tree, *node);
  return node;
}

}  // namespace

ContentsLoadStatus LoadNode(ContentsTree& tree, ByteReader& in, ContentsNode* parent,
                            const NodeLoadedHandler& onLoaded, std::size_t maxNodes) {
  struct Pending {
    ContentsNode* node;  // parent of the child records still to read
    std::int32_t left;   // how many of them
  };
  std::int32_t childCount = 0;
  if (tree.Count() >= maxNodes) return ContentsLoadStatus::kTooMany;
  ContentsNode* node = LoadRecord(tree, in, parent, onLoaded, childCount);
  if (node == nullptr) return ContentsLoadStatus::kTruncated;
  std::vector<Pending> stack{{node, childCount}};
  while (!stack.empty()) {
    if (stack.back().left <= 0) {
      stack.pop_back();
      continue;
    }
    --stack.back().left;
    if (stack.size() >= kMaxContentsNesting) return ContentsLoadStatus::kTooDeep;
    if (tree.Count() >= maxNodes) return ContentsLoadStatus::kTooMany;
    node = LoadRecord(tree, in, stack.back().node, onLoaded, childCount);
    if (node == nullptr) return ContentsLoadStatus::kTruncated;
    stack.push_back({node, childCount});
  }
  return ContentsLoadStatus::kComplete;
}

ContentsLoadStatus LoadTree(ContentsTree& tree, std::string_view stream,
                            const NodeLoadedHandler& onLoaded, std::size_t maxNodes) {
  tree.Clear();
  if (stream.empty()) return ContentsLoadStatus::kComplete;
  ByteReader in(stream);
  std::int32_t rootCount = 0;
  if (!in.ReadInt32(rootCount)) return ContentsLoadStatus::kTruncated;
  for (std::int32_t i = 0; i < rootCount; ++i) {
    const ContentsLoadStatus status = LoadNode(tree, in, nullptr, onLoaded, maxNodes);
    if (status != ContentsLoadStatus::kComplete) return status;
  }
  return ContentsLoadStatus::kComplete;
}

std::string ContentsProblem(ContentsLoadStatus status, std::size_t nodes) {
  switch (status) {
    case ContentsLoadStatus::kComplete:
      return {};
    case ContentsLoadStatus::kTruncated:
      return "the contents end early, after " + Counted(nodes, "entry", "entries");
    case ContentsLoadStatus::kTooDeep:
      return "contents nested deeper than " + std::to_string(kMaxContentsNesting) + " levels";
    case ContentsLoadStatus::kTooMany:
      return "more than " + std::to_string(kMaxContentsNodes) + " contents entries";
  }
  return "the contents cannot be read";
}

namespace {

void PutInt32(std::string& out, std::int64_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(u >> shift & 0xFF));
}

void PutCount(std::string& out, std::size_t count) {
  // Nothing this program builds comes near the limit; clamp rather than wrap.
  constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  PutInt32(out, static_cast<std::int64_t>(count < kMax ? count : kMax));
}

}  // namespace

std::string WriteContentsStream(const ContentsTree& tree) {
  std::string out;
  PutCount(out, tree.topLevel().size());
  for (std::size_t i = 0; i < tree.Count(); ++i) {
    const ContentsNode& node = *tree.NodeAt(i);
    PutCount(out, node.caption().size());
    out += node.caption();
    PutInt32(out, 1);  // level: child of the enclosing record
    PutInt32(out, 0);
    PutInt32(out, 0);
    PutInt32(out, 0);
    const std::vector<std::uint8_t> record = MakeContentsRecord(node.pageName());
    PutCount(out, record.size());
    out.append(record.begin(), record.end());
    PutCount(out, node.children().size());
  }
  return out;
}

}  // namespace ebook
