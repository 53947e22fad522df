#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

/// Copies `count` bytes: up to sixteen in place, as two copies of fixed length that may overlap,
/// for most pieces of text here are names and words of a few bytes; more with memcpy(). Always
/// inlined, as the narration's copies of names need it to be: left to the compiler, whether it is
/// inlined there shifts with the size of the whole program, by some 5% of eulersolver's work.
[[gnu::always_inline]] inline void copyBytes(char* to, const char* from, std::size_t count) {
  if (count > 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

/// Bytes gathered one piece after the other, appended inline. Room that is not yet used is not
/// touched, so a huge text takes no more memory than its bytes.
class TextBuffer {
 public:
  const char* data() const { return bytes.get(); }
  std::size_t size() const { return used; }
  /// How many bytes the buffer can hold before it grows.
  std::size_t capacity() const { return room; }
  void append(const char* text, std::size_t count) {
    if (count > room - used) grow(count);
    copyBytes(bytes.get() + used, text, count);
    used += count;
  }
  void push_back(char c) {
    if (used == room) grow(1);
    bytes[used++] = c;
  }
  /// Room for `count` more bytes, to be written at the place returned and then kept by
  /// commit(), as an append() of them would.
  char* prepare(std::size_t count) {
    if (count > room - used) grow(count);
    return bytes.get() + used;
  }
  /// Keeps the `count` bytes written at the place that prepare() returned.
  void commit(std::size_t count) { used += count; }
  void clear() { used = 0; }
  /// Drops the first `count` bytes.
  void dropFront(std::size_t count) {
    std::memmove(bytes.get(), bytes.get() + count, used - count);
    used -= count;
  }
  /// Empties the buffer and gives back its memory but for a small room.
  void release() { *this = TextBuffer(); }

 private:
  void grow(std::size_t count);
  static constexpr std::size_t initialRoom = 256;
  std::unique_ptr<char[]> bytes{new char[initialRoom]};
  std::size_t room = initialRoom;
  std::size_t used = 0;
};
