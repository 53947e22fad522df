#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A word of a graph file that its reader cut into names where no blank stood: a letter, digit or
/// full stop directly before an underscore or a byte of a character beyond ASCII, as in München
/// (M and ünchen) or v_1 (v and _1). Cuts at the marks that stand alone, such as the colon or the
/// hyphen, are the file's own syntax and are not such words.
struct NameSplit {
  std::size_t line = 0;            ///< the line of the file, from 1
  std::string word;                ///< the word as the file has it: the run of such characters around the cut
  std::vector<std::string> names;  ///< the names that the reader made of it, in order
};

/// Finds the first such word in a graph file as its reader reads it: given the file's bytes in
/// the blocks the reader read (EulerSolver::observeGraphFiles), it cuts the lines as the reader
/// does, so that the file is read once, even when it is a pipe. Takes time linear in the size of
/// the file, and memory for the longest line that the reader cuts, once.
class NameSplitFinder {
 public:
  NameSplitFinder();
  ~NameSplitFinder();
  NameSplitFinder(const NameSplitFinder&) = delete;
  NameSplitFinder& operator=(const NameSplitFinder&) = delete;

  /// Takes the next block of the file.
  void take(std::string_view block);
  /// The first such word in the adjacency lines that the reader took in, `linesRead` of them
  /// (SearchTrace::linesRead), once the file has been read; none when there is none.
  std::optional<NameSplit> firstSplit(std::size_t linesRead);

 private:
  class LineCutter;
  void append(std::string_view bytes);
  void endLine(bool atEndOfFile);

  std::unique_ptr<LineCutter> cutter;
  std::optional<NameSplit> found;
  std::size_t foundAt = 0;        // the adjacency line of `found`, from 0
  std::size_t lineNumber = 1;     // of the line being taken, from 1
  std::size_t adjacencyLines = 0;  // the lines after the count that held a byte, taken so far
  enum class Count { before, sign, digits, done } count = Count::before;
  std::string line;       // the line being taken, after the count, as far as it is held
  std::size_t fed = 0;    // the bytes of `line` given to the cutter's tokenizer
  std::size_t seen = 0;   // the bytes of the line taken, held or not
  char lastByte = 0;      // the last of them
  bool holding = true;    // whether every byte of the line so far is in `line`
  bool mayCut = false;    // whether the line held has an underscore or a byte beyond ASCII
  bool tokenizing = false;  // whether the line is long enough to be cut as it comes
  bool tokensFull = false;  // whether the cutter has all the tokens the reader takes of the line
};

/// The first such word in `text`, a whole graph file, as NameSplitFinder finds it.
std::optional<NameSplit> firstNameSplit(std::string_view text, std::size_t linesRead);

/// What the legend and the page say of it: "line 2 of the file: München is read as the names M and ünchen;
/// in quotation marks, "München" is one name".
std::string nameSplitNote(const NameSplit& split);

/// What eulerdraw says of it on standard error, after "eulerdraw: FILE:LINE: ".
std::string nameSplitWarning(const NameSplit& split);
