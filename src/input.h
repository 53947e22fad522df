#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <utility>

/// Thrown when a read fails: the errno it failed with. Only a read that gives no byte ends the
/// input; a failed one is never taken for the end.
struct ReadFailure {
  int error;
};

/// What looks at the bytes of an input as they are read, a block at a time; none when empty.
using BlockObserver = std::function<void(std::string_view block)>;

/// Bytes read a block at a time, from a file descriptor or, in tests, from a stream.
class BufferedInput {
 public:
  /// Reads `descriptor` with read(). An interrupted read is made again; a descriptor in
  /// non-blocking mode that has no bytes yet is waited for; a terminal that has hung up ends.
  BufferedInput(int descriptor, std::size_t blockSize);
  /// Reads `stream`; a stream that goes bad counts as a read that failed with EIO.
  BufferedInput(std::istream& stream, std::size_t blockSize);

  /// The bytes read and not yet taken, reading the next block when there are none; empty only at
  /// the end of the input. Throws ReadFailure.
  std::string_view available() {
    if (next == end && !ended) refill();
    return std::string_view(next, static_cast<std::size_t>(end - next));
  }
  /// Takes `count` of the bytes that available() gave.
  void take(std::size_t count) { next += count; }
  /// The next byte, as unsigned char, without taking it; -1 at the end of the input.
  int peek() {
    const std::string_view bytes = available();
    return bytes.empty() ? -1 : static_cast<unsigned char>(bytes[0]);
  }
  /// Calls `prepare` before every read of the input from now on, since a read may wait for its
  /// bytes: the narration writes what it has queued, so that no line waits for input. None when
  /// empty.
  void beforeEachRead(std::function<void()> prepare) { beforeRead = std::move(prepare); }
  /// Hands every block read from now on to `observe`, as it arrives, before any of it is taken:
  /// a caller that looks at the file's bytes too reads them here, without reading the file again.
  /// None when empty.
  void afterEachRead(BlockObserver observe) { afterRead = std::move(observe); }
  /// Whether a read has met the end of the input; no read is made after that.
  bool atEnd() const { return ended; }
  /// The size of the file being read, when it is a regular file; 0 otherwise.
  std::size_t fileSize() const { return regularFileSize; }

 private:
  void refill();
  std::size_t readSome(char* buffer, std::size_t size);

  int descriptor = -1;
  bool terminal = false;  // whether the descriptor was a terminal when the input began
  std::size_t regularFileSize = 0;
  std::istream* stream = nullptr;
  std::size_t blockSize;
  std::unique_ptr<char[]> block;
  std::function<void()> beforeRead;
  BlockObserver afterRead;
  const char* next = nullptr;
  const char* end = nullptr;
  bool ended = false;
};
