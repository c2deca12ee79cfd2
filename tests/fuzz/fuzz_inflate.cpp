// Arbitrary stored data: the inflate either yields bytes or raises its error.
#include <cstdint>
#include <string_view>

#include "container/Inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    std::size_t consumed = 0;
    ebook::Inflate(std::string_view(reinterpret_cast<const char*>(data), size), &consumed);
    if (consumed > size) __builtin_trap();
  } catch (const ebook::InflateError&) {
  }
  return 0;
}
