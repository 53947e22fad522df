#include "namesplit.h"

#include <algorithm>
#include <fstream>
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

// Only a line with an underscore or a byte beyond ASCII can hold such a cut.
bool mayHoldCut(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) { return c == '_' || static_cast<unsigned char>(c) >= 0x80; });
}

// The reader's count: after any white space, lines included, an optional sign and digits. Returns
// where the rest of its line begins in `line`, or npos while the count is still to come.
std::size_t afterCount(std::string_view line, bool& found) {
  std::size_t k = 0;
  while (k < line.size() && isWhiteSpace(static_cast<unsigned char>(line[k]))) ++k;
  if (k == line.size()) return std::string_view::npos;
  found = true;
  if (line[k] == '-' || line[k] == '+') ++k;
  while (k < line.size() && isDigit(line[k])) ++k;
  return k;
}

class LineCutter {
 public:
  // The first such word of `line`, number `lineNumber`, when it has one.
  std::optional<NameSplit> find(std::string_view line, std::size_t lineNumber) {
    LineTokenizer tokenizer(store);
    tokenizer.take(line.data(), line.size());
    const unsigned count = tokenizer.finish();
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
  std::vector<std::pair<std::size_t, std::size_t>> places;  // of each token in the line: begin, end
};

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

std::optional<NameSplit> firstNameSplit(const std::string& fileName, std::size_t linesRead) {
  if (linesRead == 0) return std::nullopt;
  std::ifstream file(fileName, std::ios::binary);
  LineCutter cutter;
  std::string text;
  std::size_t lineNumber = 0, lines = 0;
  bool counted = false;
  while (lines < linesRead && std::getline(file, text)) {
    ++lineNumber;
    std::string_view line = text;
    if (!counted) {
      const std::size_t rest = afterCount(line, counted);
      if (!counted) continue;
      line.remove_prefix(rest);
    }
    // A carriage return before the line feed is part of the line end, and the reader hands the
    // tokenizer the bytes of a line up to a zero byte. An empty line is skipped, not counted.
    if (!line.empty() && line.back() == '\r' && !file.eof()) line.remove_suffix(1);
    if (line.empty()) continue;
    ++lines;
    line = line.substr(0, line.find('\0'));
    if (!mayHoldCut(line)) continue;
    if (std::optional<NameSplit> split = cutter.find(line, lineNumber)) return split;
  }
  return std::nullopt;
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
