#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "adjacencylists.h"
#include "largearray.h"
#include "searchtrace.h"
#include "tokenizer.h"
#include "vertexlist.h"
#include "walkablegraph.h"

/// A walk of the search as the ids of its vertices, from its start to where it stopped.
using Walk = LargeArray<VertexId>;

/// Records what the solver does in the SearchTrace it was given, if any: without one, every call
/// does nothing, so the solver calls them all unconditionally. Vertices are recorded by id while
/// the graph is read and searched, and turned into their positions in the vertices once the
/// graph has been verified, and again once the search has ended.
class TraceRecorder {
 public:
  /// A recorder of the graph read into `lists`, then made into `graph`, whose vertices are
  /// `vertices`; all must outlive it.
  TraceRecorder(const AdjacencyLists& lists, const WalkableGraph& graph, const VertexList& vertices)
      : lists(lists), graph(graph), vertices(vertices) {}

  /// Records into `trace` from now on (none when null, as at first); it must outlive its use.
  void setTrace(SearchTrace* trace) { this->trace = trace; }

  /// A graph file is about to be read: the lines of the last one are forgotten.
  void readingBegins() {
    if (trace != nullptr) forgetReading();
  }
  /// Line `line` of the file has been cut into the `count` tokens of `tokens`, which cut words of
  /// it into names (TokenStore::cutsInWords).
  void wordsCut(const TokenStore& tokens, unsigned count, std::size_t line) {
    if (trace != nullptr && !trace->nameSplit) recordNameSplit(tokens, count, line);
  }
  /// The line of `vertex`, whose id is `id`, has been taken in, and the narration has `lines`.
  void lineRead(std::string_view vertex, VertexId id, std::size_t lines) {
    if (trace != nullptr) recordLine(vertex, id, lines);
  }
  /// The repair of the lists is about to begin.
  void repairBegins() {
    if (trace != nullptr) recordListedDegrees();
  }
  /// The lists have been repaired and `edgeCount` edges counted.
  void graphVerified(std::int32_t edgeCount) {
    if (trace != nullptr) recordGraph(edgeCount);
  }
  /// The narration had `reported` lines after the verification report, `listed` after the lists.
  void reportWritten(std::size_t reported, std::size_t listed) {
    if (trace == nullptr) return;
    trace->linesReported = reported;
    trace->linesListed = listed;
  }

  /// The search is about to begin.
  void searchBegins() {
    if (trace != nullptr) trace->walks.clear();
  }
  /// `walk` has been walked, from `position` of the solution, when the narration had `lines`.
  void walked(const Walk& walk, bool closed, std::size_t position, std::size_t lines) {
    if (trace != nullptr) recordWalk(walk, closed, position, lines);
  }
  /// The narration had `lines` once it had listed the last walk.
  void walkListed(std::size_t lines) {
    if (trace != nullptr) trace->walks.back().linesListed = lines;
  }
  /// The narration had `lines` once the last walk had been stitched in.
  void walkStitched(std::size_t lines) {
    if (trace != nullptr) trace->walks.back().linesStitched = lines;
  }
  /// The search has ended so, with `edgesLeft` edges unused and `solution` as the solution.
  void searchEnded(SearchTrace::Outcome outcome, std::int32_t edgesLeft, const Walk& solution) {
    if (trace != nullptr) recordEnd(outcome, edgesLeft, solution);
  }

 private:
  std::vector<std::size_t> positionsOfIds() const;
  void recordLine(std::string_view vertex, VertexId id, std::size_t lines);
  void forgetReading();
  void recordNameSplit(const TokenStore& tokens, unsigned count, std::size_t line);
  void recordListedDegrees();
  void recordGraph(std::int32_t edgeCount);
  void recordWalk(const Walk& walk, bool closed, std::size_t position, std::size_t lines);
  void recordEnd(SearchTrace::Outcome outcome, std::int32_t edgesLeft, const Walk& solution);

  const AdjacencyLists& lists;
  const WalkableGraph& graph;
  const VertexList& vertices;
  SearchTrace* trace = nullptr;
  std::vector<std::size_t> listedDegrees;  // the lengths of the lists as read, by position
};
