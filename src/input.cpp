#include "input.h"

#include <cerrno>
#include <istream>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

BufferedInput::BufferedInput(int descriptor, std::size_t blockSize)
    : descriptor(descriptor),
      terminal(isatty(descriptor) == 1),
      blockSize(blockSize),
      block(new char[blockSize]),
      next(block.get()),
      end(block.get()) {
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    regularFileSize = static_cast<std::size_t>(status.st_size);
  }
}

BufferedInput::BufferedInput(std::istream& stream, std::size_t blockSize)
    : stream(&stream), blockSize(blockSize), block(new char[blockSize]), next(block.get()), end(block.get()) {}

void BufferedInput::refill() {
  if (beforeRead) beforeRead();
  const std::size_t count = readSome(block.get(), blockSize);
  next = block.get();
  end = next + count;
  ended = count == 0;
}

std::size_t BufferedInput::readSome(char* buffer, std::size_t size) {
  if (stream != nullptr) {
    stream->read(buffer, static_cast<std::streamsize>(size));
    if (stream->bad()) throw ReadFailure{EIO};
    return static_cast<std::size_t>(stream->gcount());
  }
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EINTR) continue;
    // A terminal that has gone away, its window closed, gives EIO until the kernel has finished
    // hanging it up, and the end of the input after that: either way nothing more can come.
    if (errno == EIO && terminal) return 0;
    if (errno != EAGAIN && errno != EWOULDBLOCK) throw ReadFailure{errno};
    // Non-blocking, as a parent process may have left standard input: wait until it has bytes.
    pollfd readable{descriptor, POLLIN, 0};
    while (poll(&readable, 1, -1) < 0) {
      if (errno != EINTR) throw ReadFailure{errno};
    }
  }
}
