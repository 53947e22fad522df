#pragma once

#include <cerrno>
#include <cstddef>
#include <streambuf>
#include <vector>

#include <unistd.h>

/// A stream buffer over a file descriptor whose flush is a single write() of everything pending.
/// The first failed write is remembered, with its errno; later output is discarded.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(int fileDescriptor);
  ~OutputBuffer() override;

  /// The errno of the first failed write, or 0.
  int error() const { return failure; }

  /// Writes everything pending and then `count` bytes of `text`, with one write() when nothing is
  /// pending: the bytes go out straight from `text`. Returns false once output has failed.
  ///
  /// Inline, so that the write() of a line is called from the narration itself: the return
  /// from a system call finds the processor's caches and return predictions emptied, and each
  /// function still to return through costs a misprediction.
  bool writeThrough(const char* text, std::size_t count) {
    if (pptr() == pbase() && failure == 0) {
      if (count == 0) return true;
      const ssize_t written = ::write(fd, text, count);
      if (written >= 0 && static_cast<std::size_t>(written) == count) return true;
      if (written > 0) {
        text += written;
        count -= static_cast<std::size_t>(written);
      } else if (written < 0 && errno != EINTR) {
        failure = errno;
        return false;
      }
    }
    return writeThroughPending(text, count);
  }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool writeThroughPending(const char* text, std::size_t count);
  bool writeAll(const char* next, const char* end);
  bool writePending();

  int fd;
  int failure = 0;
  std::vector<char> buffer;
};
