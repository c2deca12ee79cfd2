/*
 * Tests by its existence and first bytes whether a viewer program can carry a book, and words what
 * the user is told. OpenViewers runs ViewerProblem on each viewer before opening it as a book
 * image and stops at the first failure, so later images stay unopened. ViewerWarnings stands
 * apart: it searches program bytes handed in by its caller and only returns texts.
 */
#include "PackViewers.h"

#include <fstream>

#include "ToolSupport.h"
#include "common/AsciiText.h"
#include "common/Utf8Path.h"

namespace ebook::tool {

namespace {

enum class ProgramKind { Linux, Windows, Other };

// Judges by the first bytes alone, never by the file's name. A file that cannot be opened or is
// shorter than a signature ends as Other, because `h` spans only the bytes really read.
ProgramKind KindOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[4] = {};
  in.read(head, sizeof head);
  const std::string_view h(head, static_cast<std::size_t>(in.gcount()));
  // The literal is split because "\x7fELF" would take the E as a third hex digit of the escape.
  if (h == std::string_view("\x7f"
                            "ELF",
                            4))
    return ProgramKind::Linux;
  if (h.size() >= 2 && h.substr(0, 2) == "MZ") return ProgramKind::Windows;
  return ProgramKind::Other;
}

// The first wxWidgets shared library the program names ("libwx_baseu-3.2.so.0"),
// or "": a dynamically linked wx program lists them among its needed libraries.
std::string WxLibraryNeeded(const std::string& program) {
  for (std::size_t at = program.find("libwx_"); at != std::string::npos;
       at = program.find("libwx_", at + 1)) {
    const std::size_t end = program.find('\0', at);
    // Names end in a NUL in the program; a match that runs on for more than 64 characters is taken
    // for other text, and the search resumes one character further.
    if (end == std::string::npos || end - at > 64) continue;
    const std::string name = program.substr(at, end - at);
    if (name.find(".so") != std::string::npos) return name;
  }
  return {};
}

}  // namespace

std::string ViewerProblem(const CarriedViewer& v) {
  std::error_code ec;
  const std::string path = Utf8Of(v.viewer);
  if (!fs::exists(v.viewer, ec)) {
    if (v.given) return "no viewer at " + path;
    if (v.system == "windows")
      return "no Windows viewer at " + path +
             "; build it with 'make windows', or name one with --viewer EXE";
    return "no viewer beside the tool (" + path +
           "); build the one books carry with 'make book-viewers' (or the development one with "
           "'make build'), or name one with --viewer EXE";
  }
  // With an empty system neither test below applies, so a program of any kind passes.
  const ProgramKind kind = KindOf(v.viewer);
  if (v.system == "windows" && kind != ProgramKind::Windows)
    return path +
           " is not a Windows program, so the book would not start on Windows; --for "
           "windows carries the Windows viewer (build-win32/ebook-viewer.exe, from 'make "
           "windows')";
  if (v.system == "linux" && kind != ProgramKind::Linux)
    return path +
           " is not a Linux program, so the book would not start on Linux; --for linux "
           "carries the Linux viewer (ebook-viewer-book, from 'make book-viewers')";
  return {};
}

std::vector<std::string> ViewerWarnings(const CarriedViewer& v, const std::string& programBytes) {
  std::vector<std::string> warnings;
  // The extension is lowered first, so "Book.EXE" gives no warning.
  if (v.system == "windows" && AsciiLower(Utf8Of(v.book.extension())) != ".exe")
    warnings.push_back(Utf8Of(v.book) +
                       ": a Windows book whose name does not end in .exe does not start from "
                       "Explorer; name it " +
                       Utf8Of(v.book.filename()) + ".exe");
  if (const std::string wx = WxLibraryNeeded(programBytes); !wx.empty())
    warnings.push_back(Utf8Of(v.viewer) + " needs the wxWidgets libraries (" + wx +
                       ") on the reader's machine, so the book opens only where they are "
                       "installed; 'make book-viewers' builds ebook-viewer-book, which needs "
                       "none, and pack then takes it");
  return warnings;
}

bool OpenViewers(const std::vector<std::pair<fs::path, fs::path>>& books,
                 const std::vector<std::string>& systems, bool given,
                 std::vector<BookImage>& images, std::vector<CarriedViewer>& carried) {
  // `carried` must come in empty, since its entries are appended here but read back by the book's
  // place; `systems` must be empty or as long as `books`.
  images.resize(books.size());
  for (std::size_t i = 0; i < books.size(); ++i) {
    carried.push_back({books[i].first, books[i].second, systems.empty() ? "" : systems[i], given});
    if (const std::string problem = ViewerProblem(carried[i]); !problem.empty()) {
      Fail(problem);
      return false;
    }
    if (!OpenBook(Utf8Of(books[i].first), images[i])) return false;
  }
  return true;
}

}  // namespace ebook::tool
