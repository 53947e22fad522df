#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input.h"
#include "nametable.h"

class EulerSolver;

/// How a walk was judged.
struct AnswerVerdict {
  bool right = false;   ///< an Euler circuit, or with trails accepted an Euler trail
  bool closed = false;  ///< when right: it ends where it began
  std::string fault;    ///< when not right: the first thing wrong with it, or with the graph
  bool graphFault = false;  ///< the fault is the graph's: it has no Euler circuit (trail) at all
};

/// The edges of a graph as a multiset: each pair of ends with the number of times the graph has
/// an edge between them, looked up by a keyed hash of the pair, so that no list is looked
/// through. The distinct edges keep the order in which the lists first name them.
class EdgeMultiset {
 public:
  static constexpr std::uint32_t noEdge = 0xFFFFFFFFu;
  struct Edge {
    VertexId low;          ///< the end with the smaller id
    VertexId high;         ///< the other end, the same for a loop
    std::uint32_t times;   ///< how many edges join them
  };

  /// Counts an entry of `neighbor` in the list of `owner`.
  void addEntry(VertexId owner, VertexId neighbor);
  /// Ends the counting: each pair gets as many edges as both its lists agree on, a loop half
  /// its entries. Returns the first pair whose lists disagree, or noEdge.
  std::uint32_t finish();

  /// The edge between `u` and `v`, or noEdge.
  std::uint32_t find(VertexId u, VertexId v) const;
  const std::vector<Edge>& edges() const { return distinct; }
  /// The number of entries of `edge` in the lists of its low and of its high end.
  std::uint32_t entriesAtLow(std::uint32_t edge) const { return fromLow[edge]; }
  std::uint32_t entriesAtHigh(std::uint32_t edge) const { return fromHigh[edge]; }
  /// The number of edges, parallel ones each counted.
  std::uint64_t total() const { return edgeTotal; }

 private:
  std::size_t placeOf(std::uint64_t pair) const;
  void grow();

  std::vector<Edge> distinct;
  std::vector<std::uint32_t> fromLow;   // entries of each pair in the low end's list
  std::vector<std::uint32_t> fromHigh;  // in the high end's; a loop counts in fromLow only
  std::vector<std::uint32_t> places;    // open-addressed by the hash of the pair: an edge + 1, or 0
  std::uint64_t edgeTotal = 0;
};

/// Judges walks, given as vertex names, against the graph that an EulerSolver has read and
/// verified, before any search: whether each is an Euler circuit, or with `acceptTrails` an Euler
/// trail, and if not, the first thing wrong with it. Every verdict takes time linear in the walk
/// and in the graph's edges.
class AnswerCheck {
 public:
  AnswerCheck(const EulerSolver& solver, bool acceptTrails);

  /// Why the graph has no Euler circuit (trail) at all, whatever the walk; empty when it has.
  const std::string& graphFault() const { return graphProblem; }
  /// Judges the walk that `answer` holds. Throws ReadFailure.
  AnswerVerdict judge(BufferedInput& answer);

 private:
  std::string findGraphFault() const;
  std::string oddDegreeFault() const;
  std::string partsFault() const;
  std::string listsFault(std::uint32_t edge) const;
  std::string unusedEdges(std::uint64_t used) const;
  std::string stepFault(std::uint64_t step, VertexId from, VertexId to);
  std::string walkEndFault(std::uint64_t nameCount, VertexId first, VertexId last) const;
  std::string edgeName(std::uint32_t edge) const;
  std::string shown(VertexId id) const;

  const EulerSolver& solver;
  const NameTable& names;
  bool acceptTrails;
  std::vector<char> isVertex;  // by id: a name of Vertices, which a walk may name
  EdgeMultiset edges;
  std::uint32_t disagreeing = EdgeMultiset::noEdge;
  std::vector<std::uint32_t> timesUsed;  // by edge, for the walk being judged
  std::string graphProblem;
};
