#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "input.h"
#include "tokenizer.h"

/// Reads a walk from a text, a name at a time: the names are cut as a graph file's are, a line at
/// a time (so quotation marks keep blanks, and a quoted part ends with its line), and the commas
/// and arrows between them (`,`, `-`, `->` and `→`) only separate them, as white space does. The
/// line is never held whole: however long it is, it is cut a piece at a time, and only the name
/// being cut is kept, and of a name longer than any vertex's only its beginning.
class WalkReader {
 public:
  /// A reader of `answer`, which must outlive it, for names of at most `longestName` bytes: a
  /// longer one, even with arrows standing against it, is read as far as it passes that (and the
  /// arrows), and is the last name read.
  WalkReader(BufferedInput& answer, std::size_t longestName);

  enum class Next {
    name,      ///< the next name was read
    end,       ///< the text has ended
    zeroByte,  ///< a zero byte stands after the names read; nothing after it is read
  };
  /// Reads the next name into `name`, a view valid until the next call. Throws ReadFailure.
  Next next(std::string_view& name);

 private:
  // The bytes of a line handed to the tokenizer at a time: fewer than the store's tokens, so
  // that no piece fills it.
  static constexpr std::size_t pieceBytes = 4096;
  // The arrows (→) that may stand against a name, before the name counts as too long.
  static constexpr std::size_t gluedArrowsAtMost = 64;
  // The bytes of a name that are read whatever the longest name, so that one shown cut short is
  // always longer than it is shown.
  static constexpr std::size_t alwaysWhole = 1024;

  bool cutMore();
  bool isSeparator(std::string_view& token);

  BufferedInput& in;
  TokenStore store{pieceBytes + 2};
  std::optional<LineTokenizer> tokenizer;  // of the line being cut
  bool lineOpen = false;
  bool ended = false;
  bool zeroSeen = false;
  bool tooLong = false;  // whether the name being cut is longer than longestName
  std::size_t longestName;
  bool afterDash = false;  // whether the last token was "-", which a ">" makes an arrow
  unsigned tokenCount = 0;
  unsigned tokensTaken = 0;
};
