#pragma once
// References to a file renamed because another's name differs from its own
// only in letter case (SourceFolder::renamedTwins), rewritten in the packed
// copy of a page or style sheet; the source stays as it is.

#include <map>
#include <string>

#include "PageIndex.h"
#include "SourceFolder.h"

namespace ebook::tool {

// The addresses `page` names that reach a renamed twin, each with the
// address that reaches its new name; empty when there are none.
std::map<std::string, std::string> TwinRewrites(const SourceFolder& folder, const SourceFile& page,
                                                const PageInfo& info);

// `text` with every occurrence of an address of `rewrites` that stands as a
// whole value (between quotes, parentheses, "=" or blanks) replaced.
std::string RewriteAddresses(const std::string& text,
                             const std::map<std::string, std::string>& rewrites);

}  // namespace ebook::tool
