#pragma once

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "outputbuffer.h"

/// Ends a line of narration: a line feed, then a flush.
struct LineBreak {};
inline constexpr LineBreak lineBreak{};

/// Ends a line of narration whose flush waits for the next flushLines() or flush(), or until a
/// burst of lines has been queued: a burst can be put together before the first of it is
/// written. Each line is still handed to the stream on its own and flushed at once, in order;
/// the stream sees the same as with lineBreak.
struct QueuedLineBreak {};
inline constexpr QueuedLineBreak queuedLineBreak{};

/// Narration written to a stream a line at a time. A line is gathered here, handed to the
/// stream's buffer in one piece when its line break comes, and flushed at once: the output of
/// `<< ... << std::endl`, without the stream's overhead on every insertion, which the narration of
/// a large graph pays millions of times. A write or flush that fails sets badbit on the stream,
/// as the stream's own insertions would; nothing is written to a stream that has failed.
///
/// Every write() to standard output empties the processor's first-level cache and its return
/// predictions on machines that guard the kernel boundary, so what a line touches after the
/// write() of the line before costs most. Standard output therefore takes each line as it lies,
/// without a copy or a virtual call, and long bursts of lines are put together first, with
/// queuedLineBreak, and then written one after the other.
class Narration {
  // The text being gathered: appending is inline, so that putting a line together costs no call.
  // Room that is not yet used is not touched, so a huge line costs no more than its bytes.
  class Text {
   public:
    const char* data() const { return bytes.get(); }
    std::size_t size() const { return used; }
    void append(const char* text, std::size_t count) {
      if (count > room - used) grow(count);
      std::memcpy(bytes.get() + used, text, count);
      used += count;
    }
    void push_back(char c) {
      if (used == room) grow(1);
      bytes[used++] = c;
    }
    void clear() { used = 0; }
    // Drops the first `count` bytes.
    void dropFront(std::size_t count) {
      std::memmove(bytes.get(), bytes.get() + count, used - count);
      used -= count;
    }

   private:
    void grow(std::size_t count) {
      const std::size_t grownRoom = std::max(2 * room, used + count);
      std::unique_ptr<char[]> grown(new char[grownRoom]);
      if (used > 0) std::memcpy(grown.get(), bytes.get(), used);
      bytes = std::move(grown);
      room = grownRoom;
    }

    std::unique_ptr<char[]> bytes{new char[256]};
    std::size_t room = 256;
    std::size_t used = 0;
  };

 public:
  explicit Narration(std::ostream& stream)
      : state(stream), fileOutput(dynamic_cast<OutputBuffer*>(stream.rdbuf())) {}

  Narration& operator<<(std::string_view text) {
    if (text.size() > longText) {
      writeLong(text);
    } else {
      line.append(text.data(), text.size());
    }
    return *this;
  }
  Narration& operator<<(char c) {
    line.push_back(c);
    return *this;
  }
  template <typename Number, typename = std::enable_if_t<std::is_integral_v<Number> && !std::is_same_v<Number, char> &&
                                                         !std::is_same_v<Number, bool>>>
  Narration& operator<<(Number number) {
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    line.append(digits, static_cast<std::size_t>(end - digits));
    return *this;
  }
  Narration& operator<<(LineBreak) {
    line.push_back('\n');
    ++linesEnded;
    flush();
    return *this;
  }
  Narration& operator<<(QueuedLineBreak) {
    line.push_back('\n');
    ++linesEnded;
    queuedEnds.push_back(line.size());
    if (queuedEnds.size() == burst) flushLines();
    return *this;
  }

  /// Writes the queued lines, each flushed on its own, and keeps what follows the last of them.
  void flushLines() {
    if (queuedEnds.empty()) return;
    const std::size_t written = queuedEnds.back();
    writeQueued();
    line.dropFront(written);
  }

  /// Writes the queued lines, then hands the rest to the stream and flushes it, line break or not.
  void flush() {
    const std::size_t start = queuedEnds.empty() ? 0 : queuedEnds.back();
    const bool anyQueued = !queuedEnds.empty();
    writeQueued();
    if (start < line.size() || !anyQueued) write(start, line.size());
    line.clear();
  }

  /// How many lines have been ended so far, written or still queued.
  std::size_t lineCount() const { return linesEnded; }

  /// Whether the stream has failed.
  bool failed() const { return state.fail(); }

 private:
  void writeQueued() {
    if (!queuedEnds.empty() && state.good() && state.rdbuf() == fileOutput && fileOutput != nullptr) {
      if (!fileOutput->writeLines(line.data(), queuedEnds.data(), queuedEnds.size())) state.setstate(std::ios::badbit);
    } else {
      std::size_t start = 0;
      for (const std::size_t end : queuedEnds) {
        write(start, end);
        start = end;
      }
    }
    queuedEnds.clear();
  }

  // A long text is not copied into the buffer, so that a huge name is not held once more: what
  // is gathered before it is written, and then the text itself, straight from where it lies. Such
  // a line reaches the stream in more than one piece.
  void writeLong(std::string_view text) {
    flushLines();
    if (line.size() > 0) write(0, line.size());
    line.clear();
    writeText(text.data(), text.size());
  }

  // Hands the bytes [start, end) of the line to the stream and flushes it.
  void write(std::size_t start, std::size_t end) { writeText(line.data() + start, end - start); }

  // Hands `size` bytes of `text` to the stream and flushes it.
  void writeText(const char* text, std::size_t size) {
    std::streambuf* const buffer = state.rdbuf();
    if (!state.good() || buffer == nullptr) return;
    const bool written = buffer == fileOutput ? fileOutput->writeThrough(text, size)
                                              : buffer->sputn(text, static_cast<std::streamsize>(size)) ==
                                                        static_cast<std::streamsize>(size) &&
                                                    buffer->pubsync() != -1;
    if (!written) state.setstate(std::ios::badbit);
  }

  static constexpr std::size_t burst = 256;        // queued lines that are written at once
  static constexpr std::size_t longText = 1 << 16;

  std::ios& state;                 // the stream's state and buffer, found once
  OutputBuffer* const fileOutput;  // the stream's buffer when it writes to a file descriptor
  Text line;
  std::vector<std::size_t> queuedEnds;  // where each queued line ends in `line`
  std::size_t linesEnded = 0;
};
