#include "tokenizer.h"

#include <algorithm>
#include <cstring>

#include "characters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The line is read in two layers. The spacing layer rewrites the line so that one space stands
// between tokens (white space made uniform, a space put behind every character that closes a
// token); the cutting layer cuts that text at its spaces, or around a quoted part when a token
// begins with a quotation mark. The spaced text goes from one layer to the other as it is made,
// runs of word characters whole, and is never stored, so a huge line costs no copy; the work
// stops as soon as the token store is full. Whether a character closes its token can depend on
// the character after it, so the last byte of each piece waits for the next piece.
namespace {

// Letters, digits and the full stop, by byte value.
struct WordCharacters {
  bool of[256] = {};
  constexpr WordCharacters() {
    for (int c = 0; c < 256; ++c) of[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
  }
};
constexpr WordCharacters wordCharacters;

bool isWordCharacter(unsigned char c) { return wordCharacters.of[c]; }

// The end of the run of word characters that begins at `from`, at most `last`. Inline, so that a
// loop that calls it for every name sets up its constants once (docs/performance.md).
[[gnu::always_inline]] inline std::size_t wordEnd(const char* bytes, std::size_t from, std::size_t last) {
  std::size_t end = from;
#if defined(__SSE2__)
  // Sixteen bytes at a time while they lie before `last`: a name is mostly looked through at once.
  const auto inRange = [](__m128i c, char low, char high) {
    return _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(static_cast<char>(low - 1))),
                         _mm_cmplt_epi8(c, _mm_set1_epi8(static_cast<char>(high + 1))));
  };
  constexpr std::size_t chunkBytes = sizeof(__m128i);
  while (end + chunkBytes <= last) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + end));
    // Bytes from 0x80 compare as negative and so fall outside every range.
    const __m128i letter = inRange(_mm_or_si128(chunk, _mm_set1_epi8(0x20)), 'a', 'z');
    const __m128i word = _mm_or_si128(_mm_or_si128(letter, inRange(chunk, '0', '9')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('.')));
    const auto others = static_cast<unsigned>(~_mm_movemask_epi8(word)) & 0xFFFFu;
    if (others != 0) return end + static_cast<std::size_t>(__builtin_ctz(others));
    end += chunkBytes;
  }
#endif
  while (end < last && isWordCharacter(static_cast<unsigned char>(bytes[end]))) ++end;
  return end;
}

// A white-space byte reads as a space; 0 stands for the end of the line, which is of no class.
unsigned char uniform(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return isWhiteSpace(byte) ? ' ' : byte;
}

// Whether `c` ends its token whatever follows it.
bool closesAlone(unsigned char c) {
  switch (c) {
    case ',': case ':': case ';': case '+': case '-': case '*':
    case '!': case '(': case ')': case '{': case '}':
      return true;
    default:
      return false;
  }
}

// Whether `c` ends its token when `next` follows it.
bool closesToken(unsigned char c, unsigned char next) {
  if (closesAlone(c)) return true;
  switch (c) {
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

}  // namespace

LineTokenizer::LineTokenizer(TokenStore& store) : out(store), capacity(store.capacity()) {
  out.bytes.clear();
  out.wordCuts.clear();
}

// The tokens are gathered one after the other in the store's bytes, where nothing else goes; once
// the store is full, nothing more is put.
void LineTokenizer::put(char c) {
  if (full()) return;
  switch (state) {
    case State::between:
      if (c == ' ') return;
      out.bytes.push_back(c);
      state = c == '"' ? State::quoted : State::plain;
      return;
    case State::plain:
      if (c == ' ') {
        store();
      } else {
        out.bytes.push_back(c);
      }
      return;
    case State::quoted:
      out.bytes.push_back(c);
      if (c == '"') store();
      return;
  }
}

// The same as put() for each character of a run that holds no space and no quotation mark.
void LineTokenizer::putRun(const char* run, std::size_t length) {
  out.bytes.append(run, length);
  if (state == State::between) state = State::plain;
}

void LineTokenizer::store() {
  state = State::between;
  out.ends[stored++] = out.bytes.size();
}

// A word character has closed the token being cut, followed by `next`: past an underscore or a
// byte beyond ASCII, a word of the line goes on in the next token. Off the hot path: only a word
// followed by neither white space nor another word character comes here.
void LineTokenizer::cutWord(unsigned char next) {
  if ((next == '_' || next >= 0x80) && !full()) out.wordCuts.push_back(stored);
}

// The spacing layer for one byte of the line, given the byte after it (0 at the end of the line).
void LineTokenizer::space(unsigned char c, unsigned char next) {
  if (inQuote) {
    // A quoted part is copied whole; nothing is put behind its closing quotation mark, so what
    // follows directly begins a new token.
    put(static_cast<char>(uniform(static_cast<char>(c))));
    if (c == '"') inQuote = false;
    return;
  }
  const unsigned char u = uniform(static_cast<char>(c));
  const unsigned char n = uniform(static_cast<char>(next));
  if (u == '"') {
    put('"');
    inQuote = true;
  } else if (u == ' ') {
    if (n != ' ') put(' ');
  } else {
    put(static_cast<char>(u));
    if (closesToken(u, n) && n != ' ') {
      if (isWordCharacter(u)) cutWord(n);
      put(' ');
    }
  }
}

// Most lines are words and single marks, such as the colon, between white space, which the two
// layers above would cut one character at a time. Between tokens, outside a quoted part, this loop
// cuts them straight into the store: white space there puts nothing, and a word or a mark that
// closes its token alone is a token whole when white space follows it. It begins at `from`, stops
// at the first byte of any other kind or at the `last` byte, which waits for the next piece as in
// take(), and returns where it stopped; a word that runs up to that byte is begun.
std::size_t LineTokenizer::takeWords(const char* bytes, std::size_t from, std::size_t last) {
  char* const start = out.bytes.prepare(last - from);
  char* to = start;
  const std::size_t offset = out.bytes.size();
  unsigned count = stored;
  std::size_t* const ends = out.ends.data();
  std::size_t i = from;
  while (i < last && count < capacity) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (isWhiteSpace(c)) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    if (isWordCharacter(c)) {
      end = wordEnd(bytes, end, last);
    } else if (!closesAlone(c)) {
      break;
    }
    const auto next = static_cast<unsigned char>(bytes[end]);
    const bool whole = isWhiteSpace(next);
    if (!whole && !(end == last && isWordCharacter(c) && isWordCharacter(next))) break;
    copyBytes(to, bytes + i, end - i);
    to += end - i;
    i = end;
    if (whole) {
      ends[count++] = offset + static_cast<std::size_t>(to - start);
    } else {
      state = State::plain;
    }
  }
  out.bytes.commit(static_cast<std::size_t>(to - start));
  stored = count;
  return i;
}

void LineTokenizer::take(const char* bytes, std::size_t count) {
  if (count == 0 || full()) return;
  if (held >= 0) {
    space(static_cast<unsigned char>(held), static_cast<unsigned char>(bytes[0]));
    held = -1;
  }
  // Every byte but the last has the byte after it here; the last waits for the next piece.
  const std::size_t last = count - 1;
  std::size_t i = 0;
  while (i < last && !full()) {
    if (state == State::between && !inQuote) {
      const std::size_t stop = takeWords(bytes, i, last);
      if (stop != i) {
        i = stop;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (!inQuote && isWordCharacter(c)) {
      // A run of word characters goes over whole; only its last character can close the token.
      const std::size_t runEnd = wordEnd(bytes, i + 1, last);
      putRun(bytes + i, runEnd - i);
      const auto next = static_cast<unsigned char>(bytes[runEnd]);
      if (!isWordCharacter(next) && uniform(static_cast<char>(next)) != ' ') {
        cutWord(next);
        put(' ');
      }
      i = runEnd;
      continue;
    }
    space(c, static_cast<unsigned char>(bytes[i + 1]));
    ++i;
  }
  if (!full()) held = static_cast<unsigned char>(bytes[last]);
}

unsigned LineTokenizer::finish() {
  if (held >= 0 && !full()) {
    // A word character ends the word it is part of, as the end of the line ends every word.
    if (!inQuote && state != State::quoted && isWordCharacter(static_cast<unsigned char>(held))) {
      out.bytes.push_back(static_cast<char>(held));
      store();
    } else {
      space(static_cast<unsigned char>(held), 0);
    }
  }
  held = -1;
  // A quoted part still open at the end of the line is closed with a quotation mark of its own.
  if (inQuote) {
    put('"');
    inQuote = false;
  }
  if (state != State::between && !full()) store();
  return completed();
}

// The bytes of the completed tokens stay where they are until the next piece is taken.
unsigned LineTokenizer::completed() {
  std::size_t start = 0;
  for (unsigned k = 0; k < stored; ++k) {
    out.views[k] = std::string_view(out.bytes.data() + start, out.ends[k] - start);
    start = out.ends[k];
  }
  return stored;
}

std::string_view LineTokenizer::begun() const {
  const std::size_t start = stored > 0 ? out.ends[stored - 1] : 0;
  return std::string_view(out.bytes.data() + start, out.bytes.size() - start);
}

void LineTokenizer::forgetCompleted() {
  if (stored == 0) return;
  out.bytes.dropFront(out.ends[stored - 1]);
  // The cuts after forgotten tokens go with them; the others count from the first token kept.
  std::vector<unsigned>& cuts = out.wordCuts;
  cuts.erase(cuts.begin(), std::lower_bound(cuts.begin(), cuts.end(), stored));
  for (unsigned& cut : cuts) cut -= stored;
  stored = 0;
}

unsigned tokenize(const char* line, std::string tokenArray[], unsigned capacity) {
  TokenStore store(capacity);
  LineTokenizer tokenizer(store);
  tokenizer.take(line, std::strlen(line));
  const unsigned count = tokenizer.finish();
  for (unsigned k = 0; k < count; ++k) tokenArray[k] = store[k];
  return count;
}
