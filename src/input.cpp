/*
 * Refills the block behind available() from a descriptor or a stream, turning a failure of either
 * into ReadFailure.
 */
#include "input.h"

#include <cerrno>
#include <istream>

#include "platform.h"

BufferedInput::BufferedInput(int descriptor, std::size_t blockSize)
    : descriptor(descriptor), blockSize(blockSize), block(new char[blockSize]), next(block.get()), end(block.get()) {
  const platform::InputSource source = platform::inputSource(descriptor);
  terminal = source.terminal;
  regularFileSize = source.regularFileSize;
}

BufferedInput::BufferedInput(std::istream& stream, std::size_t blockSize)
    : stream(&stream), blockSize(blockSize), block(new char[blockSize]), next(block.get()), end(block.get()) {}

void BufferedInput::refill() {
  if (beforeRead) beforeRead();
  const std::size_t count = readSome(block.get(), blockSize);
  // Reached only if readSome() did not throw: a failed read leaves next, end and ended alone, so a
  // later available() tries again.
  next = block.get();
  end = next + count;
  ended = count == 0;
  if (afterRead && count > 0) afterRead(std::string_view(next, count));
}

std::size_t BufferedInput::readSome(char* buffer, std::size_t size) {
  if (stream != nullptr) {
    stream->read(buffer, static_cast<std::streamsize>(size));
    // A short last block sets failbit and eofbit but not badbit, so with 10 bytes left, a request
    // for 64 returns 10.
    if (stream->bad()) throw ReadFailure{EIO};
    return static_cast<std::size_t>(stream->gcount());
  }
  const long count = platform::readSome(descriptor, buffer, size, terminal);
  if (count < 0) throw ReadFailure{errno};
  return static_cast<std::size_t>(count);
}
