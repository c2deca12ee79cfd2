#pragma once
// The contents stream (entry "XTOC.ORVC"): loading it into a ContentsTree, and
// writing one for book authors. The format is described in ContentsStream.cpp.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/ByteReader.h"
#include "navigation/ContentsTree.h"

namespace ebook {

// Records nested deeper than this are treated as damage: no real book comes
// near it, and the window's tree control should not have to survive more.
inline constexpr std::size_t kMaxContentsNesting = 1000;
// More records than this are damage too: the largest manuals have tens of
// thousands of entries, and each record costs the window's tree a node.
inline constexpr std::size_t kMaxContentsNodes = 4'000'000;

enum class ContentsLoadStatus {
  kComplete,   // every record the counts announce was read
  kTruncated,  // the stream ended inside a record or before all records
  kTooDeep,    // records nested deeper than kMaxContentsNesting
  kTooMany,    // more records than the limit (kMaxContentsNodes)
};

// What is wrong with a stream that loaded with `status` into `nodes` nodes,
// as `toc` and `verify` say it ("" when complete).
std::string ContentsProblem(ContentsLoadStatus status, std::size_t nodes);

using NodeLoadedHandler = std::function<void(ContentsTree& tree, ContentsNode& node)>;

// An int32 length, then that many bytes; "" for a length of 0 or less. A
// length beyond the end of the stream fails the reader and gives "".
std::string ReadCountedString(ByteReader& in);

// Reads one record and its whole subtree and adds the nodes (under `parent`
// when the record's level is above 0, else at the top level). Nodes are
// created in stream order, each complete before `onLoaded` hears of it and
// before its children. A damaged stream keeps the nodes read so far.
ContentsLoadStatus LoadNode(ContentsTree& tree, ByteReader& in, ContentsNode* parent,
                            const NodeLoadedHandler& onLoaded = {},
                            std::size_t maxNodes = kMaxContentsNodes);

// Clears the tree, then reads the root count and that many records. Bytes
// after the last record are ignored. An empty stream gives an empty tree.
// A stream of more than `maxNodes` records stops there (kTooMany).
ContentsLoadStatus LoadTree(ContentsTree& tree, std::string_view stream,
                            const NodeLoadedHandler& onLoaded = {},
                            std::size_t maxNodes = kMaxContentsNodes);

// The stream for a tree: every record at level 1, picture indexes 0, and a
// 512-byte node record carrying the node's page name (length 0 for a heading).
std::string WriteContentsStream(const ContentsTree& tree);

}  // namespace ebook
