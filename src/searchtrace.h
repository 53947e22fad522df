#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nametable.h"

/// What the solver did with one graph, walk by walk, for programs that show the search instead of
/// narrating it. The solver fills it only when it has been given one (EulerSolver::setTrace), once
/// per walk and once per stitch, never per step. From `walks`, in order, the solution can be
/// rebuilt as it stood after every stitch. A vertex is named by its position in `vertices`, which
/// the solver gives from its own ids, so that a reader can keep what it knows of each vertex in an
/// array instead of looking names up.
struct SearchTrace {
  /// The position of a name that is no vertex, such as the colon or the empty name of an empty line.
  static constexpr std::size_t noVertex = static_cast<std::size_t>(-1);

  /// How the search ended.
  enum class Outcome {
    notSearched,         ///< findEulerCircuit has not run on this graph
    emptyGraph,          ///< no edge or no vertex: nothing was walked
    firstWalkNotClosed,  ///< the walk from Vertices[0] stopped elsewhere
    laterWalkNotClosed,  ///< the last walk stopped away from its start
    notConnected,        ///< every walk closed, but edges were left over
    eulerCircuit,        ///< every edge is in `circuit`
  };

  /// A vertex and its neighbour list as verification left it.
  struct Vertex {
    VertexName name;
    std::vector<std::size_t> neighbors;  ///< the list after the repair, in list order
    std::size_t addedByRepair = 0;      ///< how many names at the end of `neighbors` the repair added
  };

  /// One exhaustive walk.
  struct Walk {
    std::vector<std::size_t> vertices;  ///< from its start to where it stopped: one more than its edges
    bool closed = false;                ///< whether it stopped at its start
    /// The position of the solution at which it was stitched in (0 for the first walk, which is
    /// the initial solution); for a walk that did not close, the position it started from.
    std::size_t stitchPosition = 0;
    /// Lines of narration written when the walk began, when the narration had listed it (after a
    /// closed walk but the first) and when it had been stitched in.
    std::size_t linesAtStart = 0, linesListed = 0, linesStitched = 0;
  };

  /// One line of the graph file as it was read: its vertex, the neighbours it listed, and the
  /// lines of narration written once its edges had been echoed.
  struct LineRead {
    VertexName vertex;
    std::size_t position = noVertex;  ///< of `vertex`, which may be no vertex
    std::vector<std::size_t> neighbors;
    std::size_t linesAfter = 0;
  };

  /// A word of the graph file that its reader cut into names where no blank stood: a letter,
  /// digit or full stop directly before an underscore or a byte of a character beyond ASCII, as in
  /// München (M and ünchen) or v_1 (v and _1). Cuts at the marks that stand alone, such as the
  /// colon or the hyphen, are the file's own syntax and are not such words.
  struct NameSplit {
    std::size_t line = 0;            ///< the line of the file, from 1
    std::string word;                ///< the word as the file has it: the run of such characters around the cut
    std::vector<std::string> names;  ///< the names that the reader made of it, in order
  };

  std::vector<LineRead> linesRead;  ///< every line of the file that was read, in order
  std::size_t linesReported = 0;    ///< narration written after the verification report
  std::size_t linesListed = 0;      ///< and after the neighbour lists that follow it
  std::vector<Vertex> vertices;  ///< every vertex, in the order of Vertices
  std::int32_t edgeCount = 0;    ///< the edges counted by verification
  std::vector<Walk> walks;       ///< every walk, in the order in which they were made
  std::vector<std::size_t> circuit;  ///< the solution as the search left it in the caller's circuit
  Outcome outcome = Outcome::notSearched;
  std::int32_t edgesLeft = 0;  ///< edgeCount when the search ended
  std::optional<NameSplit> nameSplit;  ///< the first word of linesRead that the reader cut into names, if any
};
