#pragma once
// What pack says of the viewer a book carries: which one is missing and how
// to build it, a viewer of another system than --for names, and a book that
// will not open everywhere it is meant to.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "container/BookImage.h"

namespace ebook::tool {

namespace fs = std::filesystem;

struct CarriedViewer {
  fs::path viewer, book;
  std::string system;  // "linux", "windows", or "" when --for was not given
  bool given = false;  // named by --viewer
};

// Why `v` cannot carry its book, with what to do; "" when it can.
std::string ViewerProblem(const CarriedViewer& v);

// What the reader of the book may meet: a Windows book without ".exe", a
// viewer that needs the wxWidgets libraries on the reader's machine.
std::vector<std::string> ViewerWarnings(const CarriedViewer& v, const std::string& programBytes);

// Opens the viewer of each book (viewer, book), `systems` naming their
// systems (or empty), into `images`; false (with a message) when one cannot
// carry its book.
bool OpenViewers(const std::vector<std::pair<fs::path, fs::path>>& books,
                 const std::vector<std::string>& systems, bool given,
                 std::vector<BookImage>& images, std::vector<CarriedViewer>& carried);

}  // namespace ebook::tool
