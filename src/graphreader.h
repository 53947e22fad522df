#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacencylists.h"
#include "narration.h"
#include "textbuffer.h"
#include "tokenizer.h"
#include "tracerecorder.h"
#include "vertexlist.h"

class BufferedInput;

/// The most tokens of an adjacency line that are used; the rest of the line is ignored.
inline constexpr unsigned maximumTokensPerLine = 500;
/// The bytes of a graph file read at a time.
inline constexpr std::size_t graphFileBlock = 1 << 16;

/// Reads a graph file into a graph: the vertex count, then up to that many adjacency lines, each
/// cut into tokens, its new names appended to the vertices, its edges echoed on the narration
/// and its neighbour list stored in the lists.
class GraphReader {
 public:
  /// A reader into `adjacencyInfo` and `vertices`, echoing on `out` and recording in `recorder`;
  /// all must outlive it.
  GraphReader(Narration& out, AdjacencyLists& adjacencyInfo, VertexList& vertices, TraceRecorder& recorder);

  /// Reads the graph of `graphFile` into the lists and the vertices, which must be empty. The
  /// count read goes to `vertexCount`, which keeps its value when the file has none. Throws
  /// ReadFailure once the lines before the failed read have been taken in.
  void read(BufferedInput& graphFile, std::int32_t& vertexCount);

 private:
  // The tokens of a line, with the hashes of their names.
  struct LineTokens {
    explicit LineTokens(unsigned capacity) : names(capacity), hashes(capacity) {}
    TokenStore names;
    std::vector<std::uint64_t> hashes;
    unsigned count = 0;
  };

  void readLines(BufferedInput& graphFile, std::int32_t lineCount);
  void readLineTokens(BufferedInput& graphFile, LineTokens& tokens);
  void takeIn(LineTokens& line);

  Narration& out;
  AdjacencyLists& adjacencyInfo;
  VertexList& vertices;
  TraceRecorder& recorder;
  std::vector<LineTokens> linesAhead;  // the lines read and not yet taken in, in turn
  std::vector<VertexId> tokenIds;      // by token of the line being taken in
  TextBuffer edgeStart;                // "(v," for the vertex v of the line being taken in
  std::size_t linesPassed = 0;         // the lines of the file read, each to its line feed
};
