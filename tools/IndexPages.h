#pragma once
// The index pages documentation generators write, read as keywords:
//   Sphinx    genindex.html, genindex-all.html or one genindex-X.html per
//             letter: <table class="indextable"> of <li> (older: <dt>)
//             entries, the first link's text the keyword, "[1]", "[2]"
//             further pages of it, a nested <ul> (<dl>) its sub keywords
//             and an entry without a link a heading of them;
//   Javadoc   index-all.html or index-files/index-N.html: each <dt> of a
//             <dl>, its first link the keyword and its page;
//   texinfo   every table (old makeinfo: list) of class "index-XX" or
//             "XX-entries-printindex", one per index, where one or several
//             pages print them: each row's (item's) first link.
// The readers walk the tags once (html/TagReading.h) and keep no tree; any
// bytes are read somehow, never past their end.

#include <string>
#include <string_view>
#include <vector>

#include "ContentsSources.h"

namespace ebook::tool {

// `self` is the page's folder-relative path: links resolve from its folder
// and a bare "#anchor" names the page itself.
std::vector<SourceKeyword> ParseSphinxIndex(std::string_view page, const std::string& self);
std::vector<SourceKeyword> ParseJavadocIndex(std::string_view page, const std::string& self);
std::vector<SourceKeyword> ParseTexinfoIndex(std::string_view page, const std::string& self);

}  // namespace ebook::tool
