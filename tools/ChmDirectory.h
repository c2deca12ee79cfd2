#pragma once
// The directory of a compiled HTML Help file, checked before chmlib walks it:
// chmlib follows the listing chunks' "next" links and the index chunks'
// child links as they stand, so a link back makes it loop for ever.
//
//   ITSF header: at 0x48 the directory's offset (8 bytes)
//   ITSP header at that offset: 0x08 its length (0x54), 0x10 the chunk size,
//     0x1C the root index chunk (-1: none), 0x20 the first listing chunk,
//     0x2C the number of chunks; the chunks follow the header
//   listing chunk: "PMGL", free space (4 bytes), 4 bytes, previous (4),
//     next (4, -1 at the end)
//   index chunk: "PMGI", free space (4 bytes), then entries until the free
//     space: name length, name, child chunk (7-bit groups, high bit "more")

#include <string_view>

namespace ebook::tool {

// Throws ImportError when the listing chunks do not run from the first to an
// end without coming back, or an index chunk names a child that is not an
// earlier chunk (as compilers lay them out, so a walk down always ends).
void CheckChmDirectory(std::string_view file);

}  // namespace ebook::tool
