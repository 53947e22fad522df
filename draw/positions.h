#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "picture.h"

/// How far from 0 a position may lie, in inches, in either direction: a drawing from -100 to 100
/// is 200 inches wide, the largest page of a PDF.
constexpr double positionLimit = 100;

/// The smallest vertex that eulerdraw draws, in inches across: two pins closer than this would put
/// one vertex over the other.
constexpr double vertexSize = 0.5;

/// How much of a positions file a picture may take: a line for each vertex with room for comments,
/// and bytes for each name twice over, so that a file such as /dev/zero is refused early.
struct PositionsLimits {
  std::size_t bytes = 0;
  std::size_t lines = 0;
};
PositionsLimits positionsLimits(const Picture& picture);

/// A positions file, opened at once, so that a wrong name of it is told before the graph is read,
/// and read once the graph is known; through the platform layer, its name in UTF-8 everywhere.
class PositionsFile {
 public:
  PositionsFile() = default;
  ~PositionsFile();
  PositionsFile(const PositionsFile&) = delete;
  PositionsFile& operator=(const PositionsFile&) = delete;

  /// Opens the file `fileName`. Returns false, with the reason as the system words it ("No such
  /// file or directory", "Is a directory"), when it cannot.
  bool open(const std::string& fileName, std::string& reason);
  /// Reads it whole into `text`, but never more than `maxBytes` and a byte: returns false, with
  /// the reason as the system words it ("Input/output error"), when it cannot, and sets `tooLong`
  /// when it holds more.
  bool read(std::size_t maxBytes, std::string& text, bool& tooLong, std::string& reason);

 private:
  int descriptor = -1;
};
/// Pins the nodes of `picture` where the positions file `fileName`, whose content is `text`, puts
/// them: lines of NAME X Y, the name as the graph file's tokenizer cuts it, X and Y decimal numbers
/// of inches; empty lines, lines of blanks and lines whose first character other than a blank is
/// # are skipped. Returns false, with a message "FILE:LINE: what is wrong" in `error`, for a
/// malformed line, a number that is not finite or lies beyond positionLimit, a name that the
/// graph does not have or that is placed twice, more lines than `maxLines`, two vertices placed
/// closer than vertexSize, and for a file without any position; the picture is then left as it
/// was. Takes time linear in the sizes of the text and the picture.
bool pinPositions(const std::string& fileName, std::string_view text, std::size_t maxLines, Picture& picture,
                  std::string& error);

/// Writes where the vertices of `picture` were drawn as a positions file that pinPositions() reads
/// back: a line of NAME X Y for each, in inches from the middle of the drawing, given `centres`, a
/// line of "X Y" in points for each node in turn, as Graphviz placed them. False when `centres`
/// does not have a line for each node.
bool writePositions(const Picture& picture, std::string_view centres, std::ostream& out);

/// Whether the Graphviz layout `layout` keeps pinned nodes where they are pinned.
bool keepsPins(const std::string& layout);
