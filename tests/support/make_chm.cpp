// make_chm OUT.chm DIR [TITLE [TOPIC]]: a compiled HTML Help file of every
// file below DIR (stored uncompressed, as ChmWriter.h writes them), with
// system data naming DIR's first .hhc and .hhk, the title and the default
// topic. For the end-to-end tests and for trying the viewer on a manual.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ChmWriter.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::cerr << "usage: make_chm OUT.chm DIR [TITLE [TOPIC]]\n";
    return 64;
  }
  const fs::path root = argv[2];
  std::vector<ebook::test::ChmEntry> files;
  std::string contents, index;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(root).generic_string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.push_back({"/" + name, bytes.str()});
    if (contents.empty() && entry.path().extension() == ".hhc") contents = name;
    if (index.empty() && entry.path().extension() == ".hhk") index = name;
  }
  files.push_back({"/#SYSTEM", ebook::test::ChmSystemData(contents, index, argc > 4 ? argv[4] : "",
                                                          argc > 3 ? argv[3] : "")});
  std::ofstream(argv[1], std::ios::binary) << ebook::test::WriteChm(files);
  return 0;
}
