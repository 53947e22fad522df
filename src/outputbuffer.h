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

  /// The errno of the first failed write, -1 for a write() that wrote nothing, or 0.
  int error() const { return failure; }
  /// What went wrong with the first failed write.
  const char* errorText() const;

  /// Writes everything pending and then `count` bytes of `text`, with one write() when nothing is
  /// pending: the bytes go out straight from `text`. Returns false once output has failed.
  bool writeThrough(const char* text, std::size_t count) { return writeLines(text, &count, 1); }

  /// Writes the `lines` lines of `text` that end at the offsets `ends`, one write() each, after
  /// everything pending. Returns false once output has failed.
  ///
  /// Inline, and with all it needs in registers: the return from a system call finds the
  /// processor's caches and return predictions emptied, so between two write() calls the loop
  /// reads nothing but the next offset, and no function is left to return through.
  bool writeLines(const char* text, const std::size_t* ends, std::size_t lines) {
    if (pptr() != pbase() || failure != 0) return writeLinesPending(text, ends, lines);
    const int descriptor = fd;
    std::size_t start = 0;
    for (std::size_t line = 0; line < lines; ++line) {
      const std::size_t size = ends[line] - start;
      if (size > 0) {
        const ssize_t written = ::write(descriptor, text + start, size);
        if ((written < 0 || static_cast<std::size_t>(written) != size) && !finishWrite(text + start, size, written)) {
          return false;
        }
      }
      start = ends[line];
    }
    return true;
  }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool writeLinesPending(const char* text, const std::size_t* ends, std::size_t lines);
  bool finishWrite(const char* text, std::size_t size, ssize_t written);
  bool writeAll(const char* next, const char* end);
  bool writePending();

  static constexpr int wroteNothing = -1;

  int fd;
  int failure = 0;
  std::vector<char> buffer;
};
