// What a cache miss costs on this machine: follows a chain of pointers laid out at random through
// blocks of 2 to 256 MiB, one cache line per link, and prints the time per link. A step of the
// search on a graph whose lists do not fit the cache waits about this long for memory once.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include <sys/mman.h>

volatile std::size_t reached;

int main() {
  constexpr std::size_t line = 64;  // bytes of a cache line, one link each
  constexpr std::size_t links = 4'000'000;
  std::mt19937_64 random(1);
  for (const std::size_t mebibytes : {2, 8, 16, 32, 64, 256}) {
    const std::size_t bytes = mebibytes << 20;
    const std::size_t count = bytes / line;
    void* const block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
      std::perror("mmap");
      return 1;
    }
#ifdef MADV_HUGEPAGE
    madvise(block, bytes, MADV_HUGEPAGE);  // as the program's large arrays ask
#endif
    auto* const next = static_cast<std::size_t*>(block);
    constexpr std::size_t stride = line / sizeof(std::size_t);
    // One cycle through every line, in random order.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t k = count - 1; k > 1; --k) std::swap(order[k], order[1 + random() % k]);
    for (std::size_t k = 0; k < count; ++k) next[order[k] * stride] = order[(k + 1) % count] * stride;
    std::size_t at = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t k = 0; k < links; ++k) at = next[at];
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    reached = at;  // the chain is followed for its end, not optimized away
    std::printf("%4zu MiB: %6.1f ns per miss\n", mebibytes, took.count() / links);
    munmap(block, bytes);
  }
  return 0;
}
