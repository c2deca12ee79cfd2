#pragma once
// The bookmark file's INI form: the one wxFileConfig wrote, read and edited
// here line by line. "[group]" lines (a "\" escapes the character after it),
// "key=value" lines (a value in double quotes keeps blanks at its ends; "\\",
// "\"", "\n", "\r" and "\t" are escapes), comments after ";" or "#". A value
// is kept byte for byte (no variables are expanded), and a save changes only
// the book's own line: every other line, damaged or not, stays exactly as it
// was.
//
// Why not settings/IniText: that grammar reads a book's settings as the
// authoring side writes them, read-only, names without letter case, no
// escapes, lines capped. This file is the reader's own, shared by every book
// and by earlier viewers that wrote it through wxFileConfig: its escapes
// must round-trip, group names keep their case, and an edit must leave every
// line but one untouched.

#include <optional>
#include <string>
#include <string_view>

namespace ebook {

// The value `key` of the group `group` ("/"-separated, with or without a
// leading "/") in INI `text`; the last such line counts. nullopt when absent.
std::optional<std::string> ReadIniValue(std::string_view text, std::string_view group,
                                        std::string_view key);
// `text` with `key` of `group` set to `value`: the line that ReadIniValue
// would read is replaced, else the line is added to the group's last
// section, else a new section is added at the end. Nothing else changes.
std::string WriteIniValue(std::string_view text, std::string_view group, std::string_view key,
                          std::string_view value);

}  // namespace ebook
