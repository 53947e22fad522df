#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "textbuffer.h"

/// The tokens of one line, as a LineTokenizer cuts them: views of their bytes, which the store
/// holds one after the other. The views stay valid until the store is given to a tokenizer again.
class TokenStore {
 public:
  /// A store for at most `capacity` tokens.
  explicit TokenStore(unsigned capacity) : views(capacity), ends(capacity) {}

  /// The most tokens the store takes.
  unsigned capacity() const { return static_cast<unsigned>(views.size()); }
  /// The k-th token of the line last cut.
  std::string_view operator[](std::size_t k) const { return views[k]; }
  /// The tokens of the line last cut, from the first.
  const std::string_view* tokens() const { return views.data(); }
  /// Whether the store holds more than `hugeBytes` of memory for its tokens.
  bool holdsHuge(std::size_t hugeBytes) const { return bytes.capacity() > hugeBytes; }
  /// The tokens of the line last cut that the next one follows at once, where a letter, digit or
  /// full stop meets an underscore or a byte beyond ASCII, as in v_1 (v and _1) or München (M and
  /// ünchen): a word of the line that it read apart, by the index of the token before the cut.
  const std::vector<unsigned>& cutsInWords() const { return wordCuts; }
  /// Gives back the memory of a huge line's tokens.
  void releaseHuge(std::size_t hugeBytes) {
    if (holdsHuge(hugeBytes)) bytes.release();
  }

 private:
  friend class LineTokenizer;
  std::vector<std::string_view> views;
  std::vector<std::size_t> ends;  // where each token ends in `bytes`, while the line is cut
  std::vector<unsigned> wordCuts;
  TextBuffer bytes;
};

/// Splits a line into tokens: words of letters, digits and full stops, operator tokens of one or
/// two characters, and quoted texts (a missing closing quotation mark is supplied). The line may
/// arrive in pieces, as a file is read a block at a time: the tokens of the pieces given to
/// take() are those of their concatenation. At most the store's capacity of tokens is kept, in
/// line order; once that many are stored, what follows is not looked at, so the rest of a huge
/// line costs no memory.
class LineTokenizer {
 public:
  /// Cuts a line into `store`, which forgets the line it held.
  explicit LineTokenizer(TokenStore& store);

  /// Takes the next `count` bytes of the line, which hold no zero byte.
  void take(const char* bytes, std::size_t count);
  /// Whether the store is full, so that further bytes change nothing.
  bool full() const { return stored == capacity; }
  /// Ends the line: closes the token being built and returns the number of tokens stored.
  unsigned finish();
  /// Makes the tokens completed so far readable in the store, as finish() does, and returns how
  /// many there are; the token being cut stays open.
  unsigned completed();
  /// Drops the completed tokens from the store, keeping the token being cut. A store of a few
  /// tokens so cuts a line of any number of them, given pieces shorter than its capacity, each
  /// followed by completed() and forgetCompleted(): no piece can then fill it.
  void forgetCompleted();
  /// The bytes of the token being cut, as far as it is cut; valid until the next take().
  std::string_view begun() const;

 private:
  enum class State { between, plain, quoted };

  std::size_t takeWords(const char* bytes, std::size_t from, std::size_t last);
  void space(unsigned char c, unsigned char next);
  void put(char c);
  void putRun(const char* run, std::size_t length);
  void store();
  void cutWord(unsigned char next);

  TokenStore& out;
  unsigned capacity;
  unsigned stored = 0;
  State state = State::between;  // of the token being cut
  bool inQuote = false;          // whether the spaced text is inside a quoted part
  int held = -1;                 // the last byte taken, which waits for the byte after it
};

/// Splits the zero-terminated `line` as a LineTokenizer does, into `tokenArray[0..capacity)`, and
/// returns how many tokens it stored; slots behind them are not touched.
unsigned tokenize(const char* line, std::string tokenArray[], unsigned capacity);
