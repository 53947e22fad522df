#include "largearray.h"

#include "addresssanitizer.h"

#include <new>

#include <sys/mman.h>

namespace {

// A block of at least this size is mapped on its own, so that most of it lies in whole huge
// pages of two megabytes; a smaller one comes from the heap.
constexpr std::size_t mappedBytes = std::size_t{4} << 20;

// The address sanitizer watches heap blocks only; under it every block comes from the heap.
constexpr bool mapLargeBlocks = !underAddressSanitizer;

}  // namespace

void* allocateLarge(std::size_t bytes) {
  if (!mapLargeBlocks || bytes < mappedBytes) return ::operator new(bytes);
  void* const block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: where huge pages are not to be had, the block keeps ordinary pages.
  madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void deallocateLarge(void* block, std::size_t bytes) noexcept {
  if (!mapLargeBlocks || bytes < mappedBytes) {
    ::operator delete(block);
  } else {
    munmap(block, bytes);
  }
}
