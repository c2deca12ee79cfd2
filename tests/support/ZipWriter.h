#pragma once
// Zip archives written in memory for the import tests: stored or deflated
// members, with sizes that may lie and flags that may claim encryption.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ebook::test {

struct ZipEntry {
  std::string name, content;
  bool deflate = false;
  std::uint32_t claimedSize = 0;  // the uncompressed size written, when not 0
  bool encryptedFlag = false;
};

inline void PutLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

inline std::string RawDeflate(std::string_view content) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, content.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::string WriteZip(const std::vector<ZipEntry>& members) {
  std::string out, directory;
  for (const ZipEntry& m : members) {
    const std::string data = m.deflate ? RawDeflate(m.content) : m.content;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(m.content.data()),
                           static_cast<uInt>(m.content.size()));
    const std::uint32_t size = m.claimedSize ? m.claimedSize : m.content.size();
    std::string fields;  // version, flags, method, time, date, crc, sizes, name length
    PutLe(fields, 20, 2);
    PutLe(fields, m.encryptedFlag ? 1 : 0, 2);
    PutLe(fields, m.deflate ? 8 : 0, 2);
    PutLe(fields, 0, 4);
    PutLe(fields, crc, 4);
    PutLe(fields, data.size(), 4);
    PutLe(fields, size, 4);
    PutLe(fields, m.name.size(), 2);
    PutLe(fields, 0, 2);  // extra length
    const std::size_t offset = out.size();
    out += std::string("PK\x03\x04", 4) + fields + m.name + data;
    directory += std::string("PK\x01\x02", 4);
    PutLe(directory, 20, 2);  // made by
    directory += fields;
    PutLe(directory, 0, 2);  // comment length
    PutLe(directory, 0, 2);  // disk
    PutLe(directory, 0, 2);  // internal attributes
    PutLe(directory, 0, 4);  // external attributes
    PutLe(directory, offset, 4);
    directory += m.name;
  }
  const std::size_t start = out.size();
  out += directory + std::string("PK\x05\x06", 4);
  PutLe(out, 0, 4);
  PutLe(out, members.size(), 2);
  PutLe(out, members.size(), 2);
  PutLe(out, directory.size(), 4);
  PutLe(out, start, 4);
  PutLe(out, 0, 2);
  return out;
}

}  // namespace ebook::test
