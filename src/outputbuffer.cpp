/*
 * Gathers output in a buffer of 65536 bytes and passes it to write() on one descriptor. Stream
 * output arrives through xsputn() and overflow(), and writeAll() repeats write() until the pending
 * bytes are out. Once failure is set, writeAll() makes no further call, so the first error stays
 * the one reported.
 */
#include "outputbuffer.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

OutputBuffer::OutputBuffer(int fileDescriptor) : fd(fileDescriptor), buffer(1 << 16) {
  setp(buffer.data(), buffer.data() + buffer.size());
}

// The descriptor stays open, and an error met here can no longer be read.
OutputBuffer::~OutputBuffer() { writePending(); }

const char* OutputBuffer::errorText() const {
  return failure == wroteNothing ? "write() wrote nothing" : std::strerror(failure);
}

bool OutputBuffer::writeAll(const char* next, const char* end) {
  while (next < end && failure == 0) {
    const ssize_t written = ::write(fd, next, static_cast<std::size_t>(end - next));
    if (written < 0) {
      if (errno != EINTR) failure = errno;
    } else if (written == 0) {
      failure = wroteNothing;  // tried again, it would most likely write nothing again, without end
    } else {
      next += written;
    }
  }
  return failure == 0;
}

bool OutputBuffer::writePending() {
  const bool written = writeAll(pbase(), pptr());
  // Emptied after a failure too: the unwritten bytes are dropped, not kept for another try.
  setp(buffer.data(), buffer.data() + buffer.size());
  return written;
}

bool OutputBuffer::writeLinesPending(const char* text, const std::size_t* ends, std::size_t lines) {
  std::size_t start = 0;
  for (std::size_t line = 0; line < lines; ++line) {
    const auto size = static_cast<std::streamsize>(ends[line] - start);
    // The first line leaves together with whatever was pending; one longer than the buffer takes
    // several writes.
    if (xsputn(text + start, size) != size || !writePending()) return false;
    start = ends[line];
  }
  return failure == 0;
}

// The rest of a line whose write() was cut short, interrupted or refused.
bool OutputBuffer::finishWrite(const char* text, std::size_t size, ssize_t written) {
  // With 10 bytes asked for and 4 written, the 6 from text + 4 remain.
  if (written > 0) return writeAll(text + written, text + size);
  if (written == 0 || errno != EINTR) {
    failure = written == 0 ? wroteNothing : errno;
    return false;
  }
  return writeAll(text, text + size);
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (!writePending()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    // Flushes only when more bytes are waiting, so text that exactly fills the buffer stays
    // pending.
    if (pptr() == epptr() && !writePending()) return done;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize part = count - done < room ? count - done : room;
    std::memcpy(pptr(), text + done, static_cast<std::size_t>(part));
    pbump(static_cast<int>(part));
    done += part;
  }
  return done;
}

int OutputBuffer::sync() { return writePending() ? 0 : -1; }
