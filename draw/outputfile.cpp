/*
 * Streams output to a replacement file through a buffer of its own, and puts that file in place
 * only on commit(). The first error met while opening, writing, closing or replacing is the one
 * commit() reports.
 */
#include "outputfile.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <streambuf>

// A stream buffer over a file descriptor that keeps the errno of its first failed write.
class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int descriptor) : descriptor(descriptor) { setp(space, space + sizeof space); }
  ~Buffer() override {
    if (descriptor >= 0) platform::closeFile(descriptor);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Writes out what is buffered and closes the descriptor; returns the errno of the first failure,
  // or 0.
  int close() {
    drain();
    if (!platform::closeFile(descriptor) && error == 0) error = errno;
    // Keeps the destructor from closing the descriptor again.
    descriptor = -1;
    return error;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* data, std::streamsize size) override {
    // Data that would fill the space left bypasses the buffer: with 65000 bytes held, 536 are
    // free, and a write of 536 goes straight out, after a drain that keeps the bytes in order.
    if (size < epptr() - pptr()) {
      std::memcpy(pptr(), data, static_cast<std::size_t>(size));
      pbump(static_cast<int>(size));
      return size;
    }
    if (!drain()) return 0;
    if (error == 0) error = platform::writeAll(descriptor, data, static_cast<std::size_t>(size));
    return error == 0 ? size : 0;
  }

  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    // After a failure nothing more is written, and what is buffered is dropped.
    if (error == 0) error = platform::writeAll(descriptor, pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(space, space + sizeof space);
    return error == 0;
  }

  int descriptor;
  int error = 0;
  char space[1 << 16];
};

OutputFile::OutputFile(const std::string& path) : file(platform::beginReplacing(path)), out(nullptr) {
  if (file.descriptor < 0) return;
  buffer = std::make_unique<Buffer>(file.descriptor);
  // Also clears the bad state a stream without a buffer starts in; when opening failed, that state
  // stays.
  out.rdbuf(buffer.get());
}

OutputFile::~OutputFile() {
  buffer.reset();
  platform::abandonReplacement(file);
}

std::ostream& OutputFile::stream() { return out; }

bool OutputFile::commit(std::string& reason) {
  int error = file.error;
  if (buffer && error == 0) error = buffer->close();
  if (error == 0) error = platform::finishReplacing(file);
  if (error == 0) return true;
  // Kept so that a second commit() fails with the same reason without closing again.
  file.error = error;
  reason = std::strerror(error);
  return false;
}
