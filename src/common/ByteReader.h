#pragma once
// Little-endian reads from untrusted bytes that never pass their end. Every
// read checks what remains in a form that cannot overflow; the first failed
// read sets a sticky failure, and later reads fail too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ebook {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  // Sequential reads from the current position.
  bool ReadInt32(std::int32_t& value);
  // Appends nothing and fails when fewer than `count` bytes remain, so a
  // count read from the input never decides an allocation on its own.
  bool ReadBytes(std::size_t count, std::string& out);
  // The same bytes as a view into the input, copied nowhere.
  bool ReadView(std::size_t count, std::string_view& out);
  // An unsigned LEB128 number (seven bits a byte, low bits first) of at most
  // ten bytes that fits in 64 bits.
  bool ReadVarint(std::uint64_t& value);
  bool ReadUint32(std::uint32_t& value);

  // A `width`-byte (1 to 8) unsigned value at `offset`, leaving the position
  // alone; 0 and a failure when it does not lie wholly inside the bytes.
  std::uint64_t UnsignedAt(std::uint64_t offset, int width);

  std::size_t remaining() const { return bytes_.size() - pos_; }
  bool failed() const { return failed_; }
  bool ok() const { return !failed_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace ebook
