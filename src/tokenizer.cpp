#include "tokenizer.h"

// The line is read in two layers. The spacing layer rewrites the line so that one space stands
// between tokens (white space made uniform, a space put behind every character that closes a
// token); the cutting layer cuts that text at its spaces, or around a quoted part when a token
// begins with a quotation mark. The spaced text is handed from one layer to the other a character
// at a time and never stored, so a huge line costs no copy, and the work stops as soon as the
// token array is full.
namespace {

bool isWhiteSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Letters, digits and the full stop, by byte value.
struct WordCharacters {
  bool of[256] = {};
  constexpr WordCharacters() {
    for (int c = 0; c < 256; ++c) of[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
  }
};
constexpr WordCharacters wordCharacters;

bool isWordCharacter(unsigned char c) { return wordCharacters.of[c]; }

// A white-space byte reads as a space; 0 stands for the end of the line, which is of no class.
unsigned char uniform(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return isWhiteSpace(byte) ? ' ' : byte;
}

// Whether `c` ends its token when `next` follows it.
bool closesToken(unsigned char c, unsigned char next) {
  switch (c) {
    case ',': case ':': case ';': case '+': case '-': case '*':
    case '!': case '(': case ')': case '{': case '}':
      return true;
    case '=': return next != '=';
    case '/': return next != '/';
    case '>': return next != '=';
    case '<': return next != '=';
    case '&': return next != '&';
    case '|': return next != '|';
    default:
      return isWordCharacter(c) && !isWordCharacter(next);
  }
}

// The cutting layer: takes the spaced text one character at a time and fills the token array.
class Cutter {
 public:
  Cutter(std::string tokenArray[], unsigned capacity) : slots(tokenArray), capacity(capacity) {}

  bool full() const { return stored == capacity; }
  unsigned count() const { return stored; }

  void put(char c) {
    switch (state) {
      case State::between:
        if (c == ' ') return;
        token().assign(1, c);
        state = c == '"' ? State::quoted : State::plain;
        return;
      case State::plain:
        if (c == ' ') {
          store();
        } else {
          token().push_back(c);
        }
        return;
      case State::quoted:
        token().push_back(c);
        if (c == '"') store();
        return;
    }
  }

  // The same as put() for each character of a run that holds no space and no quotation mark.
  void putRun(const char* run, std::size_t length) {
    if (state == State::between) {
      token().assign(run, length);
      state = State::plain;
    } else {
      token().append(run, length);
    }
  }

  void finish() {
    if (state != State::between) store();
  }

 private:
  enum class State { between, plain, quoted };

  // A token is built in the slot it will be stored in; every token begun is stored, so slots
  // behind the result stay untouched. Once the array is full, the rest goes to a scratch text.
  std::string& token() { return full() ? overflow : slots[stored]; }

  void store() {
    state = State::between;
    if (!full()) ++stored;
  }

  std::string* slots;
  unsigned capacity;
  unsigned stored = 0;
  State state = State::between;
  std::string overflow;
};

}  // namespace

unsigned tokenize(const char* line, std::string tokenArray[], unsigned capacity) {
  Cutter cutter(tokenArray, capacity);
  std::size_t i = 0;
  while (line[i] != '\0' && !cutter.full()) {
    const unsigned char c = uniform(line[i]);
    if (c == '"') {
      // A quoted part is copied whole, and its closing quotation mark is written even when the
      // line has none. Nothing is put behind it: what follows directly begins a new token.
      cutter.put('"');
      for (++i; line[i] != '\0' && line[i] != '"' && !cutter.full(); ++i) cutter.put(uniform(line[i]));
      cutter.put('"');
      if (line[i] == '"') ++i;
      continue;
    }
    if (isWordCharacter(c)) {
      // A run of word characters goes over whole; only its last character can close the token.
      std::size_t runEnd = i + 1;
      while (isWordCharacter(static_cast<unsigned char>(line[runEnd]))) ++runEnd;
      cutter.putRun(line + i, runEnd - i);
      if (uniform(line[runEnd]) != ' ') cutter.put(' ');
      i = runEnd;
      continue;
    }
    const unsigned char next = uniform(line[i + 1]);
    if (c == ' ') {
      if (next != ' ') cutter.put(' ');
    } else {
      cutter.put(static_cast<char>(c));
      if (closesToken(c, next) && next != ' ') cutter.put(' ');
    }
    ++i;
  }
  cutter.finish();
  return cutter.count();
}
