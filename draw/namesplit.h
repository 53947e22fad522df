#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

/// The first such word in the adjacency lines of the graph file `fileName` that its reader took
/// in, `linesRead` of them (SearchTrace::linesRead), found by reading the file's lines again and
/// cutting them as the reader does; none when there is none or the file cannot be read again.
/// Takes time linear in the size of the file.
std::optional<NameSplit> firstNameSplit(const std::string& fileName, std::size_t linesRead);

/// What the legend and the page say of it: "line 2 of the file: München is read as the names M and ünchen;
/// in quotation marks, "München" is one name".
std::string nameSplitNote(const NameSplit& split);

/// What eulerdraw says of it on standard error, after "eulerdraw: FILE:LINE: ".
std::string nameSplitWarning(const NameSplit& split);
