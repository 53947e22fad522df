#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "adjacencylists.h"
#include "circuit.h"
#include "input.h"
#include "narration.h"
#include "searchtrace.h"
#include "tracerecorder.h"
#include "vertexlist.h"
#include "vertexnames.h"
#include "walkablegraph.h"

class GraphReader;

/// Thrown by solveGraphFile() when memory runs out: what it was doing then, "reading" the graph
/// file or "searching" its graph.
struct OutOfMemory {
  const char* doing;
};

/// Holds one undirected graph, read from a graph file, and searches it for an Euler circuit by
/// Hierholzer's method, narrating every step on the narration it was given.
class EulerSolver {
 public:
  explicit EulerSolver(Narration& narration);
  ~EulerSolver();
  EulerSolver(const EulerSolver&) = delete;
  EulerSolver& operator=(const EulerSolver&) = delete;

  /// Reads the graph file `fileName` and searches it. Returns true when the search found an Euler
  /// circuit of the graph, which printCircuit() then prints; reports a file that cannot be opened.
  /// Throws ReadFailure when reading the file fails, and OutOfMemory.
  bool solveGraphFile(const std::string& fileName);
  /// The same, giving the circuit that the search left in `circuit`.
  bool solveGraphFile(const std::string& fileName, Circuit& circuit);

  /// Replaces the graph with the one in the file `fileName`, echoing and verifying it. Returns
  /// false, changing nothing, when the file cannot be opened for reading.
  bool readGraphFile(const std::string& fileName);
  /// Replaces the graph with the one read from `graphFile`, echoing and verifying it.
  void readGraph(BufferedInput& graphFile);
  /// The same, for a graph file given as a stream.
  void readGraph(std::istream& graphFile);

  /// Makes the neighbour lists symmetric, counts the edges and prints the verification report.
  void verifyAdjacency();
  /// Prints the neighbour list of every vertex.
  void printNeighbors();

  /// Searches the graph for an Euler circuit, consuming its edges. Returns true when it found one.
  bool findEulerCircuit();
  /// The same, giving the circuit that the search left in `circuit`.
  bool findEulerCircuit(Circuit& circuit);
  /// Prints the names of the circuit that the last search left, one a line.
  void printCircuit();

  // The three steps of the search by name, for callers that hold names. The search itself runs
  // them on ids, in the private overloads below: the same code, without a copy of a name at every
  // step.

  /// Walks from `startingVertex` along unused edges, using them up, until the walk stands at a
  /// vertex with none left; appends the walk to `circuit`. Returns whether it ended where it began.
  bool findExhaustiveCircuit(Circuit& circuit, VertexName startingVertex);
  /// Uses up the edge between u and v: takes the first occurrence of each out of the other's list
  /// and counts the edge off edgeCount when anything was taken.
  void removeEdge(VertexName u, VertexName v);
  /// Splices `newCircuit` into `oldCircuit` at their first common vertex; false when there is none.
  bool stitchCircuit(const Circuit& newCircuit, Circuit& oldCircuit);

  /// Makes verification and the search record what they do in `trace` (none when null, as at
  /// first); the trace must outlive its use.
  void setTrace(SearchTrace* trace) { recorder.setTrace(trace); }
  /// Makes readGraphFile() hand every block that it reads of a graph file to `observe`, as it
  /// arrives (none when empty, as at first).
  void observeGraphFiles(BlockObserver observe) { graphFileObserver = std::move(observe); }

  VertexNames vertexNames;                   ///< the names read, and which of them have entries
  AdjacencyLists listsAsRead{vertexNames};   ///< the lists as read, until verification makes AdjacencyInfo of them
  WalkableGraph AdjacencyInfo{vertexNames};  ///< each vertex's neighbours whose edges are still unused
  VertexList Vertices{vertexNames};          ///< every name read, once each, in order of first appearance
  std::int32_t vertexCount = 0;              ///< the number of vertices
  std::int32_t edgeCount = 0;                ///< the number of edges not yet walked

 private:
  bool solve(const std::string& fileName, Circuit* circuit);
  bool withinReach(std::size_t position) const;
  // The operations of the search on ids, which it runs.
  bool findExhaustiveCircuit(Walk& walk, VertexId startingVertex);
  void removeEdge(VertexId u, VertexId v);
  bool stitchCircuit(const Walk& newCircuit, Walk& oldCircuit);
  bool walkAndStitchAt(std::size_t position, Walk& newCircuit);
  void printWalk(const Walk& walk);
  void copyOut(const Walk& walk, Circuit& circuit) const;

  Narration& out;
  TraceRecorder recorder{listsAsRead, AdjacencyInfo, Vertices};
  BlockObserver graphFileObserver;
  std::unique_ptr<GraphReader> reader;
  Walk solution;  // the circuit of the last search, until the next file is read
};
