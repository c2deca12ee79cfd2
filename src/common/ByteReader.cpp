/*
 * Decodes numbers and byte runs from a view through one shared position. Sequential reads check
 * the sticky failure and what remains before they advance. UnsignedAt neither moves the position
 * nor looks at an earlier failure, but a bad range there stops later sequential reads too.
 */
#include "common/ByteReader.h"

namespace ebook {

std::uint64_t ByteReader::UnsignedAt(std::uint64_t offset, int width) {
  // The subtraction comes only after offset is known to lie within the bytes, so it cannot wrap,
  // as offset + width could.
  if (width < 1 || width > 8 || offset > bytes_.size() ||
      bytes_.size() - offset < static_cast<std::uint64_t>(width)) {
    failed_ = true;
    return 0;
  }
  std::uint64_t value = 0;
  // Starts at the highest byte: the bytes 34 12 give 0x12, then 0x1234.
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes_[offset + i]);
  return value;
}

bool ByteReader::ReadInt32(std::int32_t& value) {
  if (failed_ || remaining() < 4) {
    failed_ = true;
    return false;
  }
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(UnsignedAt(pos_, 4)));
  pos_ += 4;
  return true;
}

bool ByteReader::ReadBytes(std::size_t count, std::string& out) {
  if (failed_ || remaining() < count) {
    failed_ = true;
    return false;
  }
  out.append(bytes_.data() + pos_, count);
  pos_ += count;
  return true;
}

bool ByteReader::ReadView(std::size_t count, std::string_view& out) {
  if (failed_ || remaining() < count) {
    failed_ = true;
    return false;
  }
  out = bytes_.substr(pos_, count);
  pos_ += count;
  return true;
}

bool ByteReader::ReadVarint(std::uint64_t& value) {
  value = 0;
  // The bytes AC 02 give 44, then 2 << 7 = 256 on top: 300.
  for (int shift = 0; !failed_ && pos_ < bytes_.size() && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(bytes_[pos_++]);
    const std::uint64_t bits = byte & 0x7F;
    if (shift == 63 && bits > 1) break;  // more than 64 bits
    value |= bits << shift;
    if ((byte & 0x80) == 0) return true;
  }
  failed_ = true;
  return false;
}

bool ByteReader::ReadUint32(std::uint32_t& value) {
  std::int32_t signedValue = 0;
  if (!ReadInt32(signedValue)) return false;
  value = static_cast<std::uint32_t>(signedValue);
  return true;
}

}  // namespace ebook
