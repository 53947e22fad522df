#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

/// SipHash (Aumasson and Bernstein, "SipHash: a fast short-input PRF", 2012), a pseudo-random
/// function of a 128-bit key: without the key, no choice of inputs makes their hashes meet more
/// often than chance would. `compressionRounds` rounds per eight bytes of input, `finalRounds`
/// at the end: SipHash-2-4 is the paper's, SipHash-1-3 the faster one that hash tables use.
/// The input's words are read as little-endian, as on every machine the program is built for.
template <int compressionRounds, int finalRounds>
[[gnu::always_inline]] inline std::uint64_t sipHash(std::string_view input, std::uint64_t key0, std::uint64_t key1) {
  std::uint64_t v0 = key0 ^ 0x736f6d6570736575ull;
  std::uint64_t v1 = key1 ^ 0x646f72616e646f6dull;
  std::uint64_t v2 = key0 ^ 0x6c7967656e657261ull;
  std::uint64_t v3 = key1 ^ 0x7465646279746573ull;
  const auto rotate = [](std::uint64_t word, int bits) { return word << bits | word >> (64 - bits); };
  const auto rounds = [&](int count) {
    for (int k = 0; k < count; ++k) {
      v0 += v1;
      v1 = rotate(v1, 13);
      v1 ^= v0;
      v0 = rotate(v0, 32);
      v2 += v3;
      v3 = rotate(v3, 16);
      v3 ^= v2;
      v0 += v3;
      v3 = rotate(v3, 21);
      v3 ^= v0;
      v2 += v1;
      v1 = rotate(v1, 17);
      v1 ^= v2;
      v2 = rotate(v2, 32);
    }
  };
  const auto absorb = [&](std::uint64_t word) {
    v3 ^= word;
    rounds(compressionRounds);
    v0 ^= word;
  };
  const char* bytes = input.data();
  const std::size_t size = input.size();
  for (const char* const wordsEnd = bytes + (size & ~std::size_t{7}); bytes != wordsEnd; bytes += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    absorb(word);
  }
  // The last word: the bytes left over, then zeros, and the length's low byte at the top. Up to
  // seven bytes are read as two loads of four that may overlap, or as three single bytes.
  const std::size_t left = size & 7;
  std::uint64_t last = std::uint64_t{size & 0xFF} << 56;
  const auto word32 = [](const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return std::uint64_t{word};
  };
  const auto byte = [bytes](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(bytes[at])} << 8 * at; };
  if (left >= 4) {
    last |= word32(bytes) | word32(bytes + left - 4) << 8 * (left - 4);
  } else if (left > 0) {
    last |= byte(0) | byte(left / 2) | byte(left - 1);
  }
  absorb(last);
  v2 ^= 0xFF;
  rounds(finalRounds);
  return v0 ^ v1 ^ v2 ^ v3;
}
