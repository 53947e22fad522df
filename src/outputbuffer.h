#pragma once

#include <streambuf>
#include <vector>

/// A stream buffer over a file descriptor whose flush is a single write() of everything pending.
/// The first failed write is remembered, with its errno; later output is discarded.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(int fileDescriptor);
  ~OutputBuffer() override;

  /// The errno of the first failed write, or 0.
  int error() const { return failure; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool writePending();

  int fd;
  int failure = 0;
  std::vector<char> buffer;
};
