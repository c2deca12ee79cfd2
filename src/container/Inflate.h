#pragma once
// One-shot zlib inflate of an entry's stored data.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ebook {

// Raised when stored data cannot be inflated; the message is zlib's own text
// for the return code ("data error", "buffer error", ...).
class InflateError : public std::runtime_error {
 public:
  explicit InflateError(int zlibCode);
  int code() const { return code_; }

 private:
  int code_;
};

// The largest entry content inflated; beyond it (or when memory runs out)
// the inflate raises "insufficient memory".
inline constexpr std::size_t kMaxEntrySize = std::size_t{1} << 30;

// Inflates one zlib stream (RFC 1950). Bytes after the end of the stream are
// ignored; `consumed`, when given, receives how many input bytes the stream
// took. Empty or truncated input raises "buffer error"; content beyond
// `limit` bytes raises "insufficient memory".
std::string Inflate(std::string_view stored, std::size_t* consumed = nullptr,
                    std::size_t limit = kMaxEntrySize);

}  // namespace ebook
