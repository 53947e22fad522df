#include "largearray.h"

#include <new>

#include "platform.h"

namespace {

// A block of at least this size is mapped on its own, so that most of it lies in whole huge
// pages of two megabytes; a smaller one comes from the heap.
constexpr std::size_t mappedBytes = std::size_t{4} << 20;

}  // namespace

void* allocateLarge(std::size_t bytes) {
  if (bytes < mappedBytes || !platform::mapsLargeBlocks()) return ::operator new(bytes);
  void* const block = platform::mapLarge(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void deallocateLarge(void* block, std::size_t bytes) noexcept {
  if (bytes < mappedBytes || !platform::mapsLargeBlocks()) {
    ::operator delete(block);
  } else {
    platform::unmapLarge(block, bytes);
  }
}
