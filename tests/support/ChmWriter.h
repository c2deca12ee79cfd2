#pragma once
// Compiled HTML Help files written in memory for the import tests: every
// file stored uncompressed (content section 0), the directory one listing
// chunk or more, no index chunks. Enough for chmlib to open, list and read.
//
//   ITSF header (0x60 bytes, version 3): two header sections and where
//     content section 0 starts
//   header section 0 (0x18 bytes): the file's size
//   ITSP directory header (0x54 bytes), then the PMGL listing chunks: each
//     "PMGL", its free space, 0, the previous and next chunk (-1 for none),
//     then entries (name length, name, section, offset, length; numbers as
//     7-bit groups, most significant first, high bit for "more"), the entry
//     count in the chunk's last two bytes
//   content section 0: the files' bytes

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ebook::test {

struct ChmEntry {
  std::string path;  // "/index.htm", "/#SYSTEM"
  std::string content;
  std::uint64_t claimedLength = 0;  // the length listed, when not 0
};

inline void PutChmLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

inline void PutEncodedInt(std::string& out, std::uint64_t value) {
  std::string groups(1, static_cast<char>(value & 0x7F));
  while (value >>= 7) groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  out += groups;
}

// The /#SYSTEM data naming the contents and index files, the default topic
// and the title.
inline std::string ChmSystemData(const std::string& contents, const std::string& index,
                                 const std::string& topic, const std::string& title) {
  std::string data;
  PutChmLe(data, 3, 4);
  const std::pair<int, std::string> records[] = {{0, contents}, {1, index}, {2, topic}, {3, title}};
  for (const auto& [code, text] : records) {
    PutChmLe(data, code, 2);
    PutChmLe(data, text.size() + 1, 2);
    data += text + '\0';
  }
  return data;
}

inline std::string WriteChm(const std::vector<ChmEntry>& files) {
  constexpr std::uint32_t kChunk = 4096;
  const std::string guid1("\x10\xfd\x01\x7c\xaa\x7b\xd0\x11\x9e\x0c\x00\xa0\xc9\x22\xe6\xec", 16);
  const std::string guid2("\x11\xfd\x01\x7c\xaa\x7b\xd0\x11\x9e\x0c\x00\xa0\xc9\x22\xe6\xec", 16);
  const std::string guid3("\x6a\x92\x02\x5d\x2e\x21\xd0\x11\x9d\xf9\x00\xa0\xc9\x22\xe6\xec", 16);
  // The listing chunks, entries sorted as the directory wants them.
  std::vector<ChmEntry> sorted = files;
  std::sort(sorted.begin(), sorted.end(),
            [](const ChmEntry& a, const ChmEntry& b) { return a.path < b.path; });
  std::vector<std::pair<std::string, int>> chunks;  // entries, count
  std::string content;
  for (const ChmEntry& f : sorted) {
    std::string entry;
    PutEncodedInt(entry, f.path.size());
    entry += f.path;
    PutEncodedInt(entry, 0);
    PutEncodedInt(entry, content.size());
    PutEncodedInt(entry, f.claimedLength ? f.claimedLength : f.content.size());
    content += f.content;
    if (chunks.empty() || 0x14 + chunks.back().first.size() + entry.size() + 2 > kChunk)
      chunks.emplace_back();
    chunks.back().first += entry;
    chunks.back().second += 1;
  }
  std::string directory;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    std::string chunk = "PMGL";
    PutChmLe(chunk, kChunk - 0x14 - chunks[i].first.size(), 4);
    PutChmLe(chunk, 0, 4);
    PutChmLe(chunk, i == 0 ? 0xFFFFFFFFu : i - 1, 4);
    PutChmLe(chunk, i + 1 == chunks.size() ? 0xFFFFFFFFu : i + 1, 4);
    chunk += chunks[i].first;
    chunk.resize(kChunk - 2, '\0');
    PutChmLe(chunk, chunks[i].second, 2);
    directory += chunk;
  }
  std::string itsp = "ITSP";
  for (const std::uint32_t v : {1u, 0x54u, 0x0Au, kChunk, 2u, 1u, 0xFFFFFFFFu, 0u,
                                static_cast<std::uint32_t>(chunks.size() - 1), 0xFFFFFFFFu,
                                static_cast<std::uint32_t>(chunks.size()), 0x409u})
    PutChmLe(itsp, v, 4);
  itsp += guid3;
  for (const std::uint32_t v : {0x54u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}) PutChmLe(itsp, v, 4);
  const std::uint64_t section0 = 0x60, section1 = section0 + 0x18;
  const std::uint64_t dataStart = section1 + itsp.size() + directory.size();
  std::string out = "ITSF";
  for (const std::uint32_t v : {3u, 0x60u, 1u, 0u, 0x409u}) PutChmLe(out, v, 4);
  out += guid1 + guid2;
  for (const std::uint64_t v : {section0, std::uint64_t(0x18), section1,
                                std::uint64_t(itsp.size() + directory.size()), dataStart})
    PutChmLe(out, v, 8);
  PutChmLe(out, 0x1FE, 4);
  PutChmLe(out, 0, 4);
  PutChmLe(out, dataStart + content.size(), 8);
  PutChmLe(out, 0, 8);
  return out + itsp + directory + content;
}

}  // namespace ebook::test
