#pragma once
// The contents filter: which nodes the contents panel shows while the reader
// types in the field above the tree. Only a view: the tree, its selection and
// the reading order stay whole.

#include <string_view>
#include <vector>

#include "navigation/ContentsTree.h"

namespace ebook {

// The nodes to show for what the reader typed (UTF-8), in reading order:
// those whose caption holds `typed` (ASCII letters in either case; blanks
// around it ignored; a caption that is not UTF-8 read as windows-1252), each
// with the nodes it stands below. Every node for a `typed`
// that is empty or blank.
std::vector<ContentsNode*> FilterContents(const ContentsTree& tree, std::string_view typed);

// The first node in reading order whose caption holds `typed` by the same
// rule (not one shown only because a match stands below it); null when none
// does or `typed` filters nothing.
ContentsNode* FirstContentsMatch(const ContentsTree& tree, std::string_view typed);

// Whether `typed` filters anything at all.
bool FiltersContents(std::string_view typed);

}  // namespace ebook
