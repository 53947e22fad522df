#pragma once

#include <cstddef>
#include <string>

/// Splits the zero-terminated `line` into tokens: words of letters, digits and full stops, operator
/// tokens of one or two characters, and quoted texts (a missing closing quotation mark is supplied).
/// Stores at most `capacity` tokens in `tokenArray[0..]`, in line order, and returns how many it
/// stored; slots behind them are not touched and further tokens are dropped.
unsigned tokenize(const char* line, std::string tokenArray[], unsigned capacity);

/// The same splitting for a line that arrives in pieces, as a file is read a block at a time: the
/// tokens of the pieces given to take() are those of their concatenation. Once `capacity` tokens
/// are stored, what follows is not looked at, so the rest of a huge line costs no memory.
class LineTokenizer {
 public:
  LineTokenizer(std::string tokenArray[], unsigned capacity) : slots(tokenArray), capacity(capacity) {}

  /// Takes the next `count` bytes of the line, which hold no zero byte.
  void take(const char* bytes, std::size_t count);
  /// Whether the token array is full, so that further bytes change nothing.
  bool full() const { return stored == capacity; }
  /// Ends the line: closes the token being built and returns the number of tokens stored.
  unsigned finish();

 private:
  enum class State { between, plain, quoted };

  void space(unsigned char c, unsigned char next);
  void put(char c);
  void putRun(const char* run, std::size_t length);
  std::string& token() { return full() ? overflow : slots[stored]; }
  void store();

  std::string* slots;
  unsigned capacity;
  unsigned stored = 0;
  State state = State::between;  // of the token being cut
  bool inQuote = false;          // whether the spaced text is inside a quoted part
  int held = -1;                 // the last byte taken, which waits for the byte after it
  std::string overflow;          // the token begun when the array was full
};
