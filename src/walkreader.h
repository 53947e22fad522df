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
/// being cut is kept.
class WalkReader {
 public:
  /// A reader of `answer`, which must outlive it.
  explicit WalkReader(BufferedInput& answer);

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

  bool cutMore();
  bool isSeparator(std::string_view& token);

  BufferedInput& in;
  TokenStore store{pieceBytes + 2};
  std::optional<LineTokenizer> tokenizer;  // of the line being cut
  bool lineOpen = false;
  bool ended = false;
  bool zeroSeen = false;
  bool afterDash = false;  // whether the last token was "-", which a ">" makes an arrow
  unsigned tokenCount = 0;
  unsigned tokensTaken = 0;
};
