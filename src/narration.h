#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "textbuffer.h"

class BufferedInput;

/// Ends a line of narration.
struct LineBreak {};
inline constexpr LineBreak lineBreak{};

/// A narration held in memory up to a limit of bytes, for a page of it. The line that would pass
/// the limit is refused, and with it the rest of the narration: the text stays as it was.
class NarrationText {
 public:
  static constexpr std::size_t noLimit = static_cast<std::size_t>(-1);

  explicit NarrationText(std::size_t limit) : limit(limit) {}
  virtual ~NarrationText() = default;
  NarrationText(const NarrationText&) = delete;
  NarrationText& operator=(const NarrationText&) = delete;

  /// Whether a line was refused for the limit: the text is the beginning of the narration only.
  bool overLimit() const { return refused; }
  /// Whether a line could not be held for want of memory: the text is no narration to show.
  bool outOfMemory() const { return memoryRanOut; }
  /// The narration held so far.
  std::string& text() { return held; }

  /// Appends the line of `size` bytes at `line`; false, keeping the text as it was, when it is
  /// refused for the limit or memory runs out, and for every line after that.
  bool take(const char* line, std::size_t size) noexcept;

 protected:
  /// Appends to the text; throws std::bad_alloc when it cannot grow.
  virtual void append(const char* bytes, std::size_t count) { held.append(bytes, count); }

 private:
  std::size_t limit;
  bool refused = false;
  bool memoryRanOut = false;
  std::string held;
};

/// Where a narration's lines go: a file descriptor, written with write() (the programs); a stream,
/// handed each line and flushed (the tests); a NarrationText; or nothing, for a narration that
/// nobody reads, whose lines are counted and dropped.
class NarrationSink {
 public:
  // Implicit: a descriptor, a stream or a text is given where a sink is asked for.
  NarrationSink(int descriptor) : kind(Kind::descriptor), descriptor(descriptor) {}
  NarrationSink(std::ostream& stream) : kind(Kind::stream), stream(&stream) {}
  NarrationSink(NarrationText& text) : kind(Kind::text), text(&text) {}
  static NarrationSink nothing() { return NarrationSink(); }

 private:
  friend class Narration;
  enum class Kind { nothing, descriptor, stream, text };
  NarrationSink() = default;

  Kind kind = Kind::nothing;
  int descriptor = -1;
  std::ostream* stream = nullptr;
  NarrationText* text = nullptr;
};

/// The program's narration, written a line at a time to its sink. Callers put lines together and
/// end each with lineBreak, or put a whole line at once with putLine(); every line then reaches
/// the sink in one piece, one write(), one handing to the stream and a flush, or one append to
/// the text, in order.
///
/// When a line goes out is the narration's own affair. Lines are queued and written in bursts,
/// one write() after the other with nothing read between them but where the next line ends, for
/// a write() may empty the processor's caches (docs/performance.md): when a burst is full, before
/// a long text, at the end of each operation of the narration's user (Operation), before each read
/// of an input that its user reads (Reading), and before its user works long without a word
/// (beforeSilentWork()): no line waits for input, or for silent work, behind the lines after it.
/// The console dialogue writes the prompt, the line begun, before it reads a name (flush()). Its
/// users say what they do; the narration alone writes.
///
/// A long text is written straight from where it lies instead of being copied: the queued lines
/// and what stands before it on its line go first, so such a line reaches the sink in pieces.
/// The first write that fails ends the narration: nothing more is written, and a stream's
/// badbit is set; a line that a NarrationText refuses ends it too.
class Narration {
 public:
  /// The most lines that are queued before they are written, one write() after the other.
  static constexpr std::size_t burst = 256;

  /// Narration written to `sink`.
  explicit Narration(NarrationSink sink) : sink(sink) {}
  /// Writes the queued lines.
  ~Narration() { writeQueued(); }
  Narration(const Narration&) = delete;
  Narration& operator=(const Narration&) = delete;

  /// The lines that the user queues in one operation are written when it ends, however it ends.
  class Operation {
   public:
    explicit Operation(Narration& narration) : narration(narration) {}
    ~Operation() { narration.writeQueued(); }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    Narration& narration;
  };

  /// While one lives, the queued lines are written before every read of `input`, since a read may
  /// wait for its bytes: a graph file may be a pipe whose writer waits to see the lines echoed
  /// before it sends more.
  class Reading {
   public:
    Reading(Narration& narration, BufferedInput& input);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    BufferedInput& input;
  };

  /// Its user is about to work long without a word, as the repair and the walks of a large graph
  /// do: the queued lines are written first.
  void beforeSilentWork() noexcept { writeQueued(); }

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
    lineEnded();
    return *this;
  }

  /// Puts each of the `pieces`, texts and characters: the same as << of each, but the room for
  /// them all is looked for once, and no piece waits for the one before to be counted in. For
  /// the pieces printed by the million.
  template <typename... Pieces>
  Narration& put(const Pieces&... pieces) {
    const std::size_t size = (sizeOf(pieces) + ... + 0);
    if (size > longText) return (*this << ... << pieces);
    char* to = line.prepare(size);
    ((to = copied(to, pieces)), ...);
    line.commit(size);
    return *this;
  }
  /// put() of the `pieces`, then lineBreak.
  template <typename... Pieces>
  void putLine(const Pieces&... pieces) {
    put(pieces..., '\n');
    lineEnded();
  }

  /// Writes the queued lines, then the line begun, without a line break: a prompt reaches the
  /// console before the program waits for input.
  void flush();

  /// How many lines have been ended so far, written or still queued.
  std::size_t lineCount() const { return linesEnded; }

  /// Whether a write has failed.
  bool failed() const;
  /// Whether nobody reads the lines from now on: the sink is nothing, or a write has failed. A
  /// text that only such a narration would show need not be put together.
  bool unread() const { return sink.kind == NarrationSink::Kind::nothing || failed(); }
  /// The errno of the first failed write() to a descriptor, -1 for a write() that wrote nothing,
  /// or 0.
  int error() const { return failure; }
  /// What went wrong with the first failed write() to a descriptor.
  const char* errorText() const;

 private:
  static std::size_t sizeOf(std::string_view text) { return text.size(); }
  static std::size_t sizeOf(char) { return 1; }
  // Inlined always, with copyBytes (textbuffer.h): they run once for every name echoed.
  [[gnu::always_inline]] static char* copied(char* to, std::string_view text) {
    copyBytes(to, text.data(), text.size());
    return to + text.size();
  }
  [[gnu::always_inline]] static char* copied(char* to, char c) {
    *to = c;
    return to + 1;
  }
  /// Writes the queued lines, and not the line begun.
  void writeQueued() noexcept;
  void lineEnded() {
    ++linesEnded;
    queuedEnds[queued++] = line.size();
    if (queued == burst) writeQueued();
  }
  void writeLong(std::string_view text);
  void writeLines(const char* text, const std::size_t* ends, std::size_t lines) noexcept;
  void writeDescriptor(const char* text, const std::size_t* ends, std::size_t lines) noexcept;
  bool finishWrite(const char* text, std::size_t size, long written) noexcept;
  void writeStream(const char* text, const std::size_t* ends, std::size_t lines) noexcept;
  void writeText(const char* text, const std::size_t* ends, std::size_t lines) noexcept;

  static constexpr std::size_t longText = 1 << 16;
  static constexpr int wroteNothing = -1;

  NarrationSink sink;
  int failure = 0;
  TextBuffer line;                 // the queued lines, then the line begun
  std::size_t queuedEnds[burst];   // where each queued line ends in `line`
  std::size_t queued = 0;
  std::size_t linesEnded = 0;      // lines ended so far, written or queued
};
