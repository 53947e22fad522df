#include "walkreader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view rightArrow = "\xE2\x86\x92";  // U+2192, in UTF-8

}  // namespace

WalkReader::WalkReader(BufferedInput& answer, std::size_t longestName)
    : in(answer), longestName(std::max(longestName + gluedArrowsAtMost * rightArrow.size(), alwaysWhole)) {}

WalkReader::Next WalkReader::next(std::string_view& name) {
  for (;;) {
    while (tokensTaken < tokenCount) {
      std::string_view token = store[tokensTaken++];
      if (isSeparator(token)) continue;
      name = token;
      return Next::name;
    }
    if (zeroSeen) return Next::zeroByte;
    if (tooLong) {
      // What follows the beginning of a name that no vertex has is never read.
      name = tokenizer->begun();
      tooLong = false;
      ended = true;
      return Next::name;
    }
    if (!cutMore()) return Next::end;
  }
}

// An arrow that stands against the next name, as in `a→b`, is cut with it, for the tokenizer
// joins such bytes to what follows: it is taken off the name. A quoted name is kept whole.
bool WalkReader::isSeparator(std::string_view& token) {
  const bool dash = token == "-";
  const bool separates = dash || token == "," || (afterDash && token == ">");
  afterDash = dash;
  if (separates) return true;
  while (token.substr(0, rightArrow.size()) == rightArrow) token.remove_prefix(rightArrow.size());
  return token.empty();
}

// Hands the tokenizer the next piece of the line, or ends the line, and makes the tokens that it
// completed readable. Returns false once the text has ended and every token has been read.
bool WalkReader::cutMore() {
  if (tokenizer) tokenizer->forgetCompleted();
  tokensTaken = 0;
  tokenCount = 0;
  if (ended) return false;
  const std::string_view block = in.available();
  if (block.empty()) {
    ended = true;
    if (lineOpen) tokenCount = tokenizer->finish();
    lineOpen = false;
    return true;
  }
  if (!lineOpen) {
    tokenizer.emplace(store);
    lineOpen = true;
  }
  const std::size_t size = std::min(block.size(), pieceBytes);
  const void* const lineFeed = std::memchr(block.data(), '\n', size);
  std::size_t piece = lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - block.data()) : size;
  if (const void* zero = std::memchr(block.data(), '\0', piece)) {
    piece = static_cast<std::size_t>(static_cast<const char*>(zero) - block.data());
    zeroSeen = true;
  }
  tokenizer->take(block.data(), piece);
  in.take(lineFeed != nullptr && !zeroSeen ? piece + 1 : piece);
  if (lineFeed != nullptr || zeroSeen) {
    tokenCount = tokenizer->finish();
    lineOpen = false;
  } else {
    tokenCount = tokenizer->completed();
    tooLong = tokenizer->begun().size() > longestName;
  }
  return true;
}
