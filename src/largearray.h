#pragma once

#include <cstddef>
#include <vector>

/// Memory for the arrays that grow with the graph: tens of megabytes for a graph of millions of
/// edges (docs/performance.md). Blocks of some megabytes are mapped on their own and asked to be backed by huge pages,
/// so that filling them costs a few hundred page faults instead of tens of thousands, and
/// reading them at random misses the address cache less often. Smaller blocks come from the heap.
void* allocateLarge(std::size_t bytes);
/// Frees a block from allocateLarge(bytes), given the same number of bytes.
void deallocateLarge(void* block, std::size_t bytes) noexcept;

template <typename T>
struct LargeArrayAllocator {
  using value_type = T;

  LargeArrayAllocator() = default;
  template <typename U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { deallocateLarge(block, count * sizeof(T)); }

  template <typename U>
  bool operator==(const LargeArrayAllocator<U>&) const noexcept { return true; }
  template <typename U>
  bool operator!=(const LargeArrayAllocator<U>&) const noexcept { return false; }
};

/// A vector whose elements live in memory from allocateLarge().
template <typename T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;
