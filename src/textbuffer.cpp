/*
 * Moves the bytes into a block at least twice as large, keeping appends cheap overall.
 */
#include "textbuffer.h"

#include <algorithm>

void TextBuffer::grow(std::size_t count) {
  const std::size_t grownRoom = std::max(2 * room, used + count);
  std::unique_ptr<char[]> grown(new char[grownRoom]);
  if (used > 0) std::memcpy(grown.get(), bytes.get(), used);
  bytes = std::move(grown);
  room = grownRoom;
}
