#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacencymap.h"

/// What the solver did with one graph, walk by walk, for programs that show the search instead of
/// narrating it. The solver fills it only when it has been given one (EulerSolver::setTrace), once
/// per walk and once per stitch, never per step. From `walks`, in order, the solution can be
/// rebuilt as it stood after every stitch.
struct SearchTrace {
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
    std::vector<VertexName> neighbors;  ///< the list after the repair, in list order
    std::size_t addedByRepair = 0;      ///< how many names at the end of `neighbors` the repair added
  };

  /// One exhaustive walk.
  struct Walk {
    VertexName start;
    std::vector<VertexName> vertices;  ///< from `start` to where it stopped: one more than its edges
    bool closed = false;               ///< whether it stopped at `start`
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
    std::vector<VertexName> neighbors;
    std::size_t linesAfter = 0;
  };

  std::vector<LineRead> linesRead;  ///< every line of the file that was read, in order
  std::size_t linesReported = 0;    ///< narration written after the verification report
  std::size_t linesListed = 0;      ///< and after the neighbour lists that follow it
  std::vector<Vertex> vertices;  ///< every vertex, in the order of Vertices
  std::int32_t edgeCount = 0;    ///< the edges counted by verification
  std::vector<Walk> walks;       ///< every walk, in the order in which they were made
  std::vector<VertexName> circuit;  ///< the solution as the search left it in the caller's circuit
  Outcome outcome = Outcome::notSearched;
  std::int32_t edgesLeft = 0;  ///< edgeCount when the search ended
};
