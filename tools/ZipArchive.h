#pragma once
// A zip archive read from memory (libzip), with every name and size checked
// before anything is unpacked: an archive comes from strangers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ebook::tool {

struct ZipMember {
  std::string name;  // as stored
  std::uint64_t index = 0;
  std::uint64_t size = 0, storedSize = 0;
  bool encrypted = false;
  bool folder = false;  // a name ending in "/"
};

class ZipArchive {
 public:
  // Opens the archive in `bytes` (kept by the caller while this lives).
  // Throws ImportError when it is no zip archive, holds a name that leaves
  // it ("../", an absolute name) or claims more than the import bounds.
  explicit ZipArchive(std::string_view bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::vector<ZipMember>& members() const { return members_; }
  // The member named exactly `name`, or nullptr.
  const ZipMember* Find(const std::string& name) const;
  // The member's bytes. Throws ImportError when they are damaged, encrypted,
  // or unpack to another size than the header says.
  std::string Read(const ZipMember& member) const;

 private:
  void* archive_ = nullptr;  // zip_t
  std::vector<ZipMember> members_;
};

}  // namespace ebook::tool
