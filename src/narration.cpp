#include "narration.h"

#include <algorithm>
#include <cerrno>
#include <ostream>

#include "input.h"
#include "platform.h"

bool NarrationText::take(const char* line, std::size_t size) noexcept {
  if (refused || memoryRanOut) return false;
  if (size > limit - held.size()) {
    refused = true;
    return false;
  }
  try {
    append(line, size);
  } catch (...) {
    memoryRanOut = true;
    return false;
  }
  return true;
}

Narration::Reading::Reading(Narration& narration, BufferedInput& input) : input(input) {
  input.beforeEachRead([&narration] { narration.writeQueued(); });
}

Narration::Reading::~Reading() { input.beforeEachRead(nullptr); }

bool Narration::failed() const {
  return sink.kind == NarrationSink::Kind::stream ? sink.stream->fail() : failure != 0;
}

const char* Narration::errorText() const {
  return failure == wroteNothing ? "write() wrote nothing" : std::strerror(failure);
}

void Narration::flush() {
  writeQueued();
  if (line.size() > 0) {
    const std::size_t end = line.size();
    writeLines(line.data(), &end, 1);
    line.clear();
  }
}

void Narration::writeQueued() noexcept {
  if (queued == 0) return;
  const std::size_t written = queuedEnds[queued - 1];
  writeLines(line.data(), queuedEnds, queued);
  queued = 0;
  line.dropFront(written);
}

void Narration::writeLong(std::string_view text) {
  flush();
  const std::size_t size = text.size();
  writeLines(text.data(), &size, 1);
}

// Writes the `lines` lines of `text` that end at the offsets `ends`, each on its own.
void Narration::writeLines(const char* text, const std::size_t* ends, std::size_t lines) noexcept {
  if (failed()) return;
  switch (sink.kind) {
    case NarrationSink::Kind::descriptor: writeDescriptor(text, ends, lines); return;
    case NarrationSink::Kind::stream: writeStream(text, ends, lines); return;
    case NarrationSink::Kind::text: writeText(text, ends, lines); return;
    case NarrationSink::Kind::nothing: return;
  }
}

// Between two write() calls the loop reads nothing but the next offset, and calls nothing that
// it would have to return from: the return from a system call finds the caches emptied.
void Narration::writeDescriptor(const char* text, const std::size_t* ends, std::size_t lines) noexcept {
  const int target = sink.descriptor;
  std::size_t start = 0;
  for (std::size_t k = 0; k < lines; ++k) {
    const std::size_t size = ends[k] - start;
    if (size > 0) {
      const long written = platform::writeSome(target, text + start, size);
      if ((written < 0 || static_cast<std::size_t>(written) != size) && !finishWrite(text + start, size, written)) return;
    }
    start = ends[k];
  }
}

// The rest of a line whose write() was cut short, interrupted or refused.
bool Narration::finishWrite(const char* text, std::size_t size, long written) noexcept {
  std::size_t done = 0;
  for (;;) {
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written == 0) {
      failure = wroteNothing;  // tried again, it would most likely write nothing again, without end
      return false;
    } else if (platform::wouldBlock(errno)) {
      // Non-blocking, as a parent process may have left standard output: wait until it takes more.
      if (!platform::waitUntilWritable(sink.descriptor)) {
        failure = errno;
        return false;
      }
    } else if (errno != EINTR) {
      failure = errno;
      return false;
    }
    if (done == size) return true;
    written = platform::writeSome(sink.descriptor, text + done, size - done);
  }
}

void Narration::writeStream(const char* text, const std::size_t* ends, std::size_t lines) noexcept {
  std::ostream* const stream = sink.stream;
  std::streambuf* const buffer = stream->rdbuf();
  bool written = buffer != nullptr;
  try {
    std::size_t start = 0;
    for (std::size_t k = 0; k < lines && written; ++k) {
      const auto size = static_cast<std::streamsize>(ends[k] - start);
      written = buffer->sputn(text + start, size) == size && buffer->pubsync() != -1;
      start = ends[k];
    }
  } catch (...) {
    written = false;
  }
  if (!written) stream->setstate(std::ios::badbit);  // as the stream's own insertions do
}

void Narration::writeText(const char* text, const std::size_t* ends, std::size_t lines) noexcept {
  std::size_t start = 0;
  for (std::size_t k = 0; k < lines; ++k) {
    if (!sink.text->take(text + start, ends[k] - start)) {
      failure = sink.text->outOfMemory() ? ENOMEM : EFBIG;
      return;
    }
    start = ends[k];
  }
}
