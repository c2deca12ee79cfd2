// The checks of `_book/`'s pictures and splash time: what the viewer shows of
// them, and what would keep the splash over the book.

#include <algorithm>
#include <fstream>

#include "SourceChecks.h"
#include "common/AsciiText.h"
#include "settings/IniText.h"

namespace ebook::tool {

namespace {

// The first `bytes` bytes of `file` ("" when it cannot be read).
std::string Head(const fs::path& file, std::size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

}  // namespace

void CheckBookFiles(const SourceFolder& f, Findings& out) {
  const auto at = [&](const char* name) { return f.bookFiles.find(name); };
  const bool picture = at("splash.bmp") != f.bookFiles.end();
  if (const auto time = at("splash.txt"); time != f.bookFiles.end()) {
    // pack stores the time without the line end an editor adds.
    const std::string text(TrimControl(Head(time->second.path, 64)));
    if (!ParseInteger(text))
      out.Error(time->second.relative, 0,
                "holds '" + text +
                    "', not a whole number of seconds: the splash would stay over the book; "
                    "write the seconds, e.g. 2");
    else if (!picture)
      out.Warning(time->second.relative, 0,
                  "turns the splash on, but there is no splash.bmp, so nothing shows; add one "
                  "or remove splash.txt");
  } else if (picture) {
    out.Warning(at("splash.bmp")->second.relative, 0,
                "is not shown without splash.txt; write the splash's seconds there, e.g. 2");
  }
  for (const auto& [name, file] : f.bookFiles) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bmp") != 0) continue;
    if (Head(file.path, 2) != "BM")
      out.Warning(file.relative, 0,
                  "is not a Windows bitmap (BMP), so the viewer shows no picture for it; save "
                  "it as a 24-bit BMP");
  }
}

}  // namespace ebook::tool
