// Any bytes as a line for tokenize(), against the tokenizer's rules applied step by step on whole
// texts: uniform white space, then spacing, then cutting, then copying out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tokenizer.h"

namespace {

bool isWhiteSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

bool isWordCharacter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
}

// `next` is -1 behind the last character: the end of the text, of no class.
bool closesToken(int c, int next) {
  // The marks that are a token alone, and those that are one unless the mark after them doubles
  // them (or, for < and >, is =).
  static const std::string alone = ",:;+-*!(){}", paired = "=/&|", compared = "<>";
  if (c < 0) return false;
  if (alone.find(static_cast<char>(c)) != std::string::npos) return true;
  if (paired.find(static_cast<char>(c)) != std::string::npos) return next != c;
  if (compared.find(static_cast<char>(c)) != std::string::npos) return next != '=';
  return isWordCharacter(c) && !isWordCharacter(next);
}

std::vector<std::string> tokensByTheRules(const std::string& line) {
  std::string statement;
  for (char c : line) statement.push_back(isWhiteSpace(static_cast<unsigned char>(c)) ? ' ' : c);

  std::string tokenBuffer;
  const std::size_t length = statement.size();
  std::size_t i = 0;
  while (i < length) {
    const int c = static_cast<unsigned char>(statement[i]);
    const int next = i + 1 < length ? static_cast<unsigned char>(statement[i + 1]) : -1;
    if (c == '"') {
      tokenBuffer.push_back('"');
      for (++i; i < length && statement[i] != '"'; ++i) tokenBuffer.push_back(statement[i]);
      tokenBuffer.push_back('"');
      if (i < length) ++i;
    } else if (closesToken(c, next)) {
      tokenBuffer.push_back(static_cast<char>(c));
      if (next != ' ') tokenBuffer.push_back(' ');
      ++i;
    } else if (c == ' ') {
      if (next != ' ') tokenBuffer.push_back(' ');
      ++i;
    } else {
      tokenBuffer.push_back(static_cast<char>(c));
      ++i;
    }
  }

  std::vector<std::string> tokens;
  std::size_t j = tokenBuffer.find_first_not_of(' ');
  while (j != std::string::npos && j < tokenBuffer.size()) {
    std::size_t end;
    if (tokenBuffer[j] == '"') {
      end = tokenBuffer.find('"', j + 1);
      end = end == std::string::npos ? tokenBuffer.size() : end + 1;
    } else {
      end = tokenBuffer.find(' ', j);
      if (end == std::string::npos) end = tokenBuffer.size();
    }
    tokens.push_back(tokenBuffer.substr(j, end - j));
    j = tokenBuffer.find_first_not_of(' ', end);
  }
  return tokens;
}

}  // namespace

// The first byte chooses the capacity: small ones reach the cut-off often, else the reader's 500.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned capacity = data[0] < 0x20 ? data[0] % 8 : 500;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string line = bytes.substr(0, bytes.find('\0'));  // what a zero-terminated text holds

  const std::string untouched = "\x01untouched";
  std::vector<std::string> tokenArray(capacity + 2, untouched);
  const unsigned count = tokenize(bytes.c_str(), tokenArray.data(), capacity);

  const std::vector<std::string> expected = tokensByTheRules(line);
  const std::size_t expectedCount = expected.size() < capacity ? expected.size() : capacity;
  if (count != expectedCount) std::abort();
  for (unsigned k = 0; k < count; ++k) {
    if (tokenArray[k] != expected[k] || tokenArray[k].empty()) std::abort();
  }
  for (std::size_t k = count; k < tokenArray.size(); ++k) {
    if (tokenArray[k] != untouched) std::abort();
  }

  // The same line in pieces, as the reader hands over a line that spans its blocks: pieces of
  // one to eight bytes, their lengths taken from the line's own bytes.
  TokenStore pieceStore(capacity);
  LineTokenizer pieces(pieceStore);
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = std::min<std::size_t>(1 + static_cast<unsigned char>(line[at]) % 8, line.size() - at);
    pieces.take(line.data() + at, length);
    at += length;
  }
  if (pieces.finish() != count) std::abort();
  for (std::size_t k = 0; k < count; ++k) {
    if (pieceStore[k] != tokenArray[k]) std::abort();
  }
  return 0;
}
