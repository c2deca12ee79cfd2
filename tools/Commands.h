#pragma once
// ebook-tool's commands. Each takes its arguments after the command word and
// returns the process exit code.

#include <string>
#include <vector>

namespace ebook::tool {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kNotFound = 1;  // entry not found (verify: problems found)
inline constexpr int kDamaged = 2;   // damaged stored data
inline constexpr int kUsage = 64;    // usage error
inline constexpr int kNoInput = 66;  // the book cannot be opened

using Args = std::vector<std::string>;

int CmdList(const Args& args);
int CmdCat(const Args& args);
int CmdExtract(const Args& args);
int CmdPack(const Args& args);
int CmdUnpack(const Args& args);
int CmdVerify(const Args& args);
int CmdSettings(const Args& args);  // tools/cmd_settings.cpp
int CmdToc(const Args& args);       // tools/cmd_toc.cpp
int CmdSearch(const Args& args);    // tools/cmd_search.cpp
int CmdCheck(const Args& args);     // tools/cmd_check.cpp
int CmdContents(const Args& args);  // tools/cmd_contents.cpp
int CmdInit(const Args& args);      // tools/cmd_contents.cpp
int CmdIndex(const Args& args);     // tools/cmd_index.cpp
int CmdImport(const Args& args);    // tools/cmd_import.cpp
int CmdPreview(const Args& args);   // tools/cmd_preview.cpp

// The page a book reported showing at `address` ("page-loaded ADDRESS"), as
// its first argument takes a page back: the page name with any "?query" or
// "#anchor"; "" for an address outside the book or a page no first argument
// can carry (one the toolkit or the hand-off would take for its own). tools/cmd_preview.cpp
std::string ShownPageOf(const std::string& address);

}  // namespace ebook::tool
