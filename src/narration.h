#pragma once

#include <charconv>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "outputbuffer.h"

/// Ends a line of narration: a line feed, then a flush.
struct LineBreak {};
inline constexpr LineBreak lineBreak{};

/// Narration written to a stream a line at a time. A line is gathered here, handed to the
/// stream's buffer in one piece when its line break comes, and flushed at once: the output of
/// `<< ... << std::endl`, without the stream's overhead on every insertion, which the narration of
/// a large graph pays millions of times. A write or flush that fails sets badbit on the stream,
/// as the stream's own insertions would; nothing is written to a stream that has failed.
class Narration {
 public:
  explicit Narration(std::ostream& stream)
      : state(stream), fileOutput(dynamic_cast<OutputBuffer*>(stream.rdbuf())) {}

  Narration& operator<<(std::string_view text) {
    line.append(text);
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
    line.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    return *this;
  }
  Narration& operator<<(LineBreak) {
    line.push_back('\n');
    flush();
    return *this;
  }

  /// Hands what has been gathered to the stream and flushes it, line break or not.
  void flush() {
    std::streambuf* const buffer = state.rdbuf();
    if (state.good() && buffer != nullptr) {
      const auto size = static_cast<std::streamsize>(line.size());
      // Standard output takes the line as it lies, without a copy and without a virtual call:
      // every write() empties the processor's first-level cache here, so each line costs as few
      // distinct places in memory as it can.
      const bool written = buffer == fileOutput ? fileOutput->writeThrough(line.data(), line.size())
                                                : buffer->sputn(line.data(), size) == size && buffer->pubsync() != -1;
      if (!written) state.setstate(std::ios::badbit);
    }
    line.clear();
  }

  /// Whether the stream has failed.
  bool failed() const { return state.fail(); }

 private:
  std::ios& state;                 // the stream's state and buffer, found once
  OutputBuffer* const fileOutput;  // the stream's buffer when it writes to a file descriptor
  std::string line;
};
