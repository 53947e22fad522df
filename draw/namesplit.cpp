#include "namesplit.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "characters.h"
#include "escaping.h"
#include "graphreader.h"
#include "tokenizer.h"

namespace {

// The characters of a word that a user means as one: letters, digits, the full stop, the
// underscore, and the bytes of UTF-8 beyond ASCII.
bool inWord(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '.' || c == '_' || c >= 0x80;
}

// A line held whole up to this many bytes is cut only at its end, and only when it may hold a cut;
// a longer one is cut as it comes, and held only as far as its tokens reach.
constexpr std::size_t heldWhole = 1 << 16;

// "a, b and c"
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) text += k + 1 == names.size() ? " and " : ", ";
    text += escaping::shownName(names[k]);
  }
  return text;
}

}  // namespace

class NameSplitFinder::LineCutter {
 public:
  void begin() { tokenizer.emplace(store); }
  void take(std::string_view bytes) { tokenizer->take(bytes.data(), bytes.size()); }
  bool full() const { return tokenizer->full(); }

  // The first such word of `line`, number `lineNumber`, whose bytes, its line end and anything
  // from a zero byte on left out, the tokenizer has been given since begin().
  std::optional<NameSplit> find(std::string_view line, std::size_t lineNumber) {
    const unsigned count = tokenizer->finish();
    // Each token stands in the line as it is, after the blanks before it: the blanks of a quoted
    // part are made spaces one for one, and only a closing quotation mark supplied at the end of
    // the line is not in it.
    places.clear();
    std::size_t at = 0;
    for (unsigned k = 0; k < count; ++k) {
      while (at < line.size() && isWhiteSpace(static_cast<unsigned char>(line[at]))) ++at;
      const std::size_t end = std::min(at + store[k].size(), line.size());
      places.emplace_back(at, end);
      at = end;
    }
    for (std::size_t k = 1; k < places.size(); ++k) {
      const std::size_t cut = places[k].first;
      if (cut != places[k - 1].second) continue;
      if (!inWord(static_cast<unsigned char>(line[cut - 1])) || !inWord(static_cast<unsigned char>(line[cut]))) continue;
      std::size_t first = cut - 1, last = cut + 1;
      while (first > 0 && inWord(static_cast<unsigned char>(line[first - 1]))) --first;
      while (last < line.size() && inWord(static_cast<unsigned char>(line[last]))) ++last;
      NameSplit split;
      split.line = lineNumber;
      split.word.assign(line.substr(first, last - first));
      for (std::size_t token = 0; token < places.size(); ++token) {
        if (places[token].second > first && places[token].first < last) split.names.emplace_back(store[token]);
      }
      return split;
    }
    return std::nullopt;
  }

 private:
  TokenStore store{maximumTokensPerLine};
  std::optional<LineTokenizer> tokenizer;
  std::vector<std::pair<std::size_t, std::size_t>> places;  // of each token in the line: begin, end
};

NameSplitFinder::NameSplitFinder() : cutter(std::make_unique<LineCutter>()) {}
NameSplitFinder::~NameSplitFinder() = default;

void NameSplitFinder::take(std::string_view block) {
  while (!found && !block.empty()) {
    if (count != Count::done) {
      // The reader's count: after any white space, lines included, an optional sign and digits.
      const auto c = static_cast<unsigned char>(block[0]);
      if (count == Count::before && isWhiteSpace(c)) {
        if (c == '\n') ++lineNumber;
      } else if (count == Count::before && (c == '-' || c == '+')) {
        count = Count::sign;
      } else if (isDigit(c)) {
        count = Count::digits;
      } else {
        count = Count::done;
        continue;  // the byte begins the rest of the line
      }
      block.remove_prefix(1);
      continue;
    }
    const std::size_t lineFeed = block.find('\n');
    append(block.substr(0, lineFeed));
    if (lineFeed == std::string_view::npos) return;
    endLine(false);
    ++lineNumber;
    block.remove_prefix(lineFeed + 1);
  }
}

// The bytes of the line up to a zero byte are what the reader hands its tokenizer. Only a line
// with an underscore or a byte beyond ASCII can hold such a cut.
void NameSplitFinder::append(std::string_view bytes) {
  if (bytes.empty()) return;
  seen += bytes.size();
  lastByte = bytes.back();
  if (!holding) return;
  if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
    bytes = bytes.substr(0, zero);
    holding = false;
  }
  if (tokensFull) {
    // Past the last token the reader takes, only the rest of a word around it can still be shown.
    std::size_t k = 0;
    while (k < bytes.size() && inWord(static_cast<unsigned char>(bytes[k]))) ++k;
    line.append(bytes.substr(0, k));
    if (k < bytes.size()) holding = false;
    return;
  }
  mayCut = mayCut || std::any_of(bytes.begin(), bytes.end(), [](char c) {
             return c == '_' || static_cast<unsigned char>(c) >= 0x80;
           });
  line.append(bytes);
  if (!tokenizing && line.size() > heldWhole) {
    tokenizing = true;
    cutter->begin();
  }
  // The last byte waits: a carriage return there may belong to the line end.
  if (tokenizing && line.size() > fed + 1) {
    cutter->take(std::string_view(line).substr(fed, line.size() - 1 - fed));
    fed = line.size() - 1;
    tokensFull = cutter->full();
  }
}

void NameSplitFinder::endLine(bool atEndOfFile) {
  // A carriage return before the line feed is part of the line end; one at the very end of the
  // file stays in the line. An empty line is skipped, not counted; a line of a zero byte is not
  // empty.
  const bool carriageReturnEnds = seen > 0 && lastByte == '\r' && !atEndOfFile;
  std::string_view whole = line;
  if (carriageReturnEnds && holding) whole.remove_suffix(1);  // all of the line is held
  if (seen > (carriageReturnEnds ? 1u : 0u)) {
    if (mayCut) {
      if (!tokenizing) cutter->begin();
      if (!tokensFull && whole.size() > fed) cutter->take(whole.substr(fed));
      found = cutter->find(whole, lineNumber);
      foundAt = adjacencyLines;
    }
    ++adjacencyLines;
  }
  if (line.capacity() > 4 * heldWhole) std::string().swap(line);
  line.clear();
  fed = seen = 0;
  mayCut = tokenizing = tokensFull = false;
  holding = true;
}

std::optional<NameSplit> NameSplitFinder::firstSplit(std::size_t linesRead) {
  if (!found && count == Count::done && seen > 0) endLine(true);
  if (found && foundAt < linesRead) return found;
  return std::nullopt;
}

std::optional<NameSplit> firstNameSplit(std::string_view text, std::size_t linesRead) {
  NameSplitFinder finder;
  finder.take(text);
  return finder.firstSplit(linesRead);
}

std::string nameSplitNote(const NameSplit& split) {
  const std::string word = escaping::shownName(split.word);
  return "line " + std::to_string(split.line) + " of the file: " + word + " is read as the names " + joined(split.names) +
         "; in quotation marks, \"" + word + "\" is one name";
}

std::string nameSplitWarning(const NameSplit& split) {
  const std::string word = escaping::shownName(split.word);
  return word + " is read as " + std::to_string(split.names.size()) + " names, " + joined(split.names) +
         ": a name ends where a letter, digit or full stop meets an underscore or a character beyond ASCII. "
         "Quotation marks keep a name whole: \"" + word + "\"";
}
