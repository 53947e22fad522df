#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "adjacencylists.h"
#include "largearray.h"
#include "nametable.h"
#include "vertexnames.h"

/// The graph that the search walks, made once from the lists as read (AdjacencyLists), which it
/// takes over, and then only read and removed from: the walk reads the last name of a list and
/// removes the edge to it. Removal takes names out of lists but never reorders what remains.
/// The repair that lists every vertex back in the lists of its neighbours is a step of making it.
///
/// Reading the last name of a list, and removing the edge to it, both cost O(1) amortized, even at
/// a vertex of very high degree; any other name is looked for from the end of its list. The search
/// always takes the last name of a list and so removes the first remaining occurrence, so the
/// remaining occurrences of v in u's list are always the last ones of their sequence. So the index
/// only needs, per distinct name in a list, a cursor to its first remaining occurrence (kept at its
/// last occurrence, which the walk reaches first from the end) and the place of the reverse entry
/// in the other list. Removed names stay in place, marked, and are passed over from the end of the
/// list.
///
/// Graphs of millions of edges are the common case, so every list is a range of one flat array of
/// index slots, laid out in the order of ids. The repair's reverse entries go straight into the
/// index, in room kept behind it. Each name sits beside its cursor and the place of its reverse
/// entry, so that a step of the walk touches few cache lines.
class WalkableGraph {
 public:
  /// A graph of no edges over `names`, which must outlive it.
  explicit WalkableGraph(VertexNames& names) : vertexNames(&names) {}
  /// The graph of `lists` as they stand, which it takes over: they are left empty.
  static WalkableGraph asRead(AdjacencyLists& lists) { return WalkableGraph(lists, 1); }

  /// Stands for no vertex.
  static constexpr VertexId noVertex = 0xFFFFFFFFu;
  /// The graph of `lists`, which it takes over, repaired. For the vertices vertexAt(0),
  /// vertexAt(1) and on, up to the first noVertex, in turn: gives the vertex an entry, gives every
  /// distinct name in its list an entry, in order, and appends the vertex to the list of each of
  /// those names that did not list it back. Whether a name lists a vertex back is read from the
  /// lists as they stood before, never from a name appended here. vertexAt must give the same
  /// vertices when asked again.
  template <typename VertexAt>
  static WalkableGraph repaired(AdjacencyLists& lists, VertexAt vertexAt) {
    // The repair appends at most one name for each name in the lists.
    WalkableGraph graph(lists, 2);
    graph.listBackFromNeighbors(vertexAt);
    return graph;
  }

  /// The vertex of `name`, which is given an entry, and an empty list when it is new.
  VertexId lookup(std::string_view name);
  /// The number of entries.
  std::size_t size() const { return vertexNames->entryCount(); }
  /// The names of the vertices, whether they have entries or not.
  const NameTable& names() const { return vertexNames->table(); }
  /// Gives `id` an entry when it has none, and returns it.
  VertexId addEntry(VertexId id) { return vertexNames->addEntry(id); }
  /// Whether `id` has an entry.
  bool hasEntry(VertexId id) const { return vertexNames->hasEntry(id); }

  /// The number of names in the list of `id`.
  std::size_t degree(VertexId id) const {
    assert(id < ends.size());
    return ends[id].remaining;
  }
  /// The last name in the list of `id`, which must not be empty.
  VertexId lastNeighbor(VertexId id) const {
    assert(degree(id) > 0);
    return index[ends[id].end - 1].name;
  }
  /// Calls visit(neighbour) for each name in the list of `id`, in order.
  template <typename Visit>
  void forEachNeighbor(VertexId id, Visit visit) const {
    if (namesInLists == 0) return;  // the index may be freed (releaseEmptiedIndex)
    const ListRange& range = vertices[id];
    for (std::uint32_t position = range.start; position < range.start + range.length; ++position) {
      if (index[position].nextOccurrence != none) visit(index[position].name);
    }
  }

  /// Removes the first occurrence of v from the list of u and the first occurrence of u from the
  /// list of v. Returns whether anything was removed. Gives u and v entries when they have none.
  bool removeEdge(VertexId u, VertexId v);

 private:
  static constexpr std::uint32_t none = 0x7FFFFFFFu;

  // Per position of the lists, counted from the start of the array. The remaining occurrences of
  // a name in one list form a ring through its last occurrence: each points to the next one, the
  // last one back to the first that remains. A removed name points nowhere (none), and so does the
  // last occurrence once all are removed. At the last occurrence, `reverseEntry` is the position
  // of the last occurrence of the list's owner in that name's list (none when it is not there);
  // at every other occurrence it is notLast.
  struct IndexSlot {
    VertexId name;
    std::uint32_t nextOccurrence;
    std::uint32_t reverseEntry;
  };
  static constexpr std::uint32_t notLast = 0xFFFFFFFFu;
  // The index build looks through the lists for reverse entries when none is longer than this.
  static constexpr std::uint32_t shortList = 8;

  // What every step of the walk reads of a list, kept apart from its range so that it takes
  // little room in the cache.
  struct ListEnd {
    std::uint32_t end = 0;        // one past the last position of a name not removed
    std::uint32_t remaining = 0;  // names not removed
  };

  // The graph of `lists`, which are taken over, with room in the index for `roomPerName` names
  // for each name in the lists.
  WalkableGraph(AdjacencyLists& lists, std::size_t roomPerName);

  // The steps of making the graph, in turn.
  void compactLists(AdjacencyLists& lists, std::size_t room);
  LargeArray<std::uint32_t> chainOccurrences();
  std::uint32_t longestList() const;
  void reverseEntriesByScan();
  void reverseEntriesByBuckets(LargeArray<std::uint32_t>& marks);
  template <typename VertexAt>
  void listBackFromNeighbors(VertexAt vertexAt);
  void makeRoomForAnswers();
  void answersPlaced();

  // Calls visit(position) for the last occurrence of every distinct name in the list of `id`.
  template <typename Visit>
  void forEachLastOccurrence(VertexId id, Visit visit) const {
    const ListRange& range = vertices[id];
    for (std::uint32_t position = range.start; position < range.start + range.length; ++position) {
      if (index[position].reverseEntry != notLast) visit(position);
    }
  }

  void growTo(std::size_t vertexCount);
  std::uint32_t lastOccurrence(VertexId u, VertexId v) const;
  std::uint32_t earlierOccurrence(VertexId u, VertexId v) const;
  bool removeFirstOccurrence(VertexId owner, std::uint32_t lastPosition);
  void releaseEmptiedIndex();

  VertexNames* vertexNames;
  LargeArray<ListRange> vertices;  // by id: where the list lies in the index, removed names included
  LargeArray<ListEnd> ends;        // by id
  LargeArray<IndexSlot> index;     // the lists; see above
  std::size_t namesInLists = 0;    // the names not removed, in all lists together
};

// The names that each list gets are counted first, and the lists moved back to make room for
// them in the index; then they are set in place, in the same order.
template <typename VertexAt>
void WalkableGraph::listBackFromNeighbors(VertexAt vertexAt) {
  std::size_t visited = 0;
  std::size_t answers = 0;
  for (VertexId id; (id = vertexAt(visited)) != noVertex; ++visited) {
    addEntry(id);
    forEachLastOccurrence(id, [&](std::uint32_t position) {
      const IndexSlot& slot = index[position];
      addEntry(slot.name);
      if (slot.reverseEntry != none) return;
      ++ends[slot.name].remaining;
      ++answers;
    });
  }
  if (answers == 0) return;  // every list already lists its neighbours back
  namesInLists += answers;
  makeRoomForAnswers();
  // ends[id].end is where the next name appended to the list of id goes.
  for (std::size_t position = 0; position < visited; ++position) {
    const VertexId id = vertexAt(position);
    forEachLastOccurrence(id, [&](std::uint32_t at) {
      IndexSlot& slot = index[at];
      if (slot.reverseEntry != none) return;
      const std::uint32_t answer = ends[slot.name].end++;
      index[answer] = IndexSlot{id, answer, at};
      slot.reverseEntry = answer;
    });
  }
  answersPlaced();
}
