#pragma once

#include <cstddef>
#include <algorithm>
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
/// through. A lookup reads one place of the table: the pair, its counts and its uses are kept
/// together there.
class EdgeMultiset {
 public:
  static constexpr std::uint32_t none = 0xFFFFFFFFu;
  /// A pair of ends that the lists name, with what is counted of it.
  struct Pair {
    std::uint64_t ends = 0;        ///< the low end's id in the high half, the high end's in the low
    std::uint32_t atLow = 0;       ///< its entries in the low end's list (all of a loop's)
    std::uint32_t atHigh = 0;      ///< its entries in the high end's list
    std::uint32_t used = 0;        ///< the edges between them that the walk being judged used
    std::uint32_t order = none;    ///< its place among the pairs in the order the lists name them
    VertexId low() const { return static_cast<VertexId>(ends >> 32); }
    VertexId high() const { return static_cast<VertexId>(ends); }
    bool loop() const { return low() == high(); }
    /// The edges between them: as many as both lists agree on, a loop half its entries.
    std::uint32_t times() const { return loop() ? atLow / 2 : std::min(atLow, atHigh); }
    /// Whether the two lists agree on the edges between them.
    bool agree() const { return loop() ? atLow % 2 == 0 : atLow == atHigh; }
  };

  /// Makes room for `pairs` distinct pairs, so that the table need not grow until then.
  void reserve(std::size_t pairs);
  /// Counts an entry of `neighbor` in the list of `owner`.
  void addEntry(VertexId owner, VertexId neighbor);
  /// Ends the counting. Returns the first pair, in order, whose lists disagree, or null.
  const Pair* finish();

  /// The pair of `u` and `v`, or null when the lists do not name it.
  Pair* find(VertexId u, VertexId v);
  const Pair* find(VertexId u, VertexId v) const { return const_cast<EdgeMultiset*>(this)->find(u, v); }
  /// The ends of each pair, in the order in which the lists first name them.
  const std::vector<std::uint64_t>& inOrder() const { return ordered; }
  /// Calls visit(pair) for every pair, in no particular order.
  template <typename Visit>
  void forEachPair(Visit visit) const {
    for (const Pair& pair : places) {
      if (pair.order != none) visit(pair);
    }
  }
  /// Forgets the uses of every pair.
  void clearUses();
  /// The number of edges, parallel ones each counted.
  std::uint64_t total() const { return edgeTotal; }

 private:
  // An entry counted but not yet looked up: its place is asked for first, and looked up a few
  // entries later, so that the cache misses of the lookups overlap.
  struct Pending {
    std::uint64_t ends;
    std::uint64_t hash;
    bool atLow;
  };
  static constexpr std::size_t entriesAhead = 16;

  static std::uint64_t hashOf(std::uint64_t ends);
  std::size_t placeOf(std::uint64_t ends, std::uint64_t hash) const;
  void growTo(std::size_t placeCount);
  void lookUp(const Pending& entry);

  std::vector<Pair> places;              // open-addressed by the keyed hash of the ends, at most half full
  std::vector<std::uint64_t> ordered;
  Pending pending[entriesAhead];         // a ring of the entries not yet looked up
  std::size_t pendingFrom = 0, pendingCount = 0;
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
  std::string listsFault(const EdgeMultiset::Pair& pair) const;
  std::string unusedEdges(std::uint64_t used) const;
  std::string stepFault(std::uint64_t step, VertexId from, VertexId to);
  std::string walkEndFault(std::uint64_t nameCount, VertexId first, VertexId last) const;
  std::string edgeName(std::uint64_t ends) const;
  std::string shown(VertexId id) const;

  const EulerSolver& solver;
  const NameTable& names;
  bool acceptTrails;
  std::vector<char> isVertex;  // by id: a name of Vertices, which a walk may name
  std::size_t longestName = 0;  // of the vertices' names
  EdgeMultiset edges;
  const EdgeMultiset::Pair* disagreeing = nullptr;
  std::string graphProblem;
};
