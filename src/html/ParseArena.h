#pragma once
// Memory for the parser's tree, handed to gumbo as its allocator.

#include <cstddef>
#include <memory>
#include <vector>

namespace ebook {

// Gumbo's tree is freed by recursion, which a deeply nested page turns into a
// stack overflow; its nodes live here instead and go all at once. Frees are
// dropped: gumbo's buffers grow by doubling, so this at most doubles memory.
class ParseArena {
 public:
  static void* Allocate(void* self, std::size_t size) {
    return static_cast<ParseArena*>(self)->Take(size);
  }
  static void Free(void*, void*) {}

 private:
  void* Take(std::size_t size) {
    size = (size + 15) & ~std::size_t{15};
    if (size > kBlock / 4) return blocks_.emplace_back(new Chunk[size / 16]).get();
    if (used_ + size > kBlock || blocks_.empty() || !current_) {
      current_ = blocks_.emplace_back(new Chunk[kBlock / 16]).get();
      used_ = 0;
    }
    void* at = reinterpret_cast<char*>(current_) + used_;
    used_ += size;
    return at;
  }
  struct alignas(16) Chunk {
    char bytes[16];
  };
  static constexpr std::size_t kBlock = 256 * 1024;
  std::vector<std::unique_ptr<Chunk[]>> blocks_;
  Chunk* current_ = nullptr;
  std::size_t used_ = 0;
};

}  // namespace ebook
