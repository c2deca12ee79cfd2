#pragma once
// What pack says of the viewer a book carries: which one is missing and how
// to build it, a viewer of another system than --for names, and a book that
// will not open everywhere it is meant to.

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace ebook::tool
