#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "largearray.h"
#include "nametable.h"

/// The neighbour lists of a graph, by vertex, with the names of its vertices. A lookup of a name
/// finds or inserts: a name without an entry gets one with an empty list. A list keeps the order
/// in which its names were added; removal takes names out of lists but never reorders what
/// remains.
///
/// Reading the last name of a list, and removing the edge to it, both cost O(1) amortized, even at
/// a vertex of very high degree; any other name is looked for from the end of its list. The search
/// always takes the last name of a list and so removes the first remaining occurrence, so the
/// remaining occurrences of v in u's list are always the last ones of their sequence. An index
/// built before the first removal therefore only needs, per distinct name in a list, a cursor to
/// its first remaining occurrence (kept at its last occurrence, which the walk reaches first from
/// the end) and the place of the reverse entry in the other list. Removed names stay in place,
/// marked, and are passed over from the end of the list.
///
/// Graphs of millions of edges are the common case, so every list is a range of one flat array:
/// of plain ids while the lists are read, of index slots once they are indexed. The repair's
/// reverse entries go straight into the index, in room kept behind it. Once indexed, each name
/// sits beside its cursor and the place of its reverse entry, so that a step of the walk touches
/// few cache lines.
class AdjacencyMap {
 public:
  /// The vertex of `name`, which is given an entry with an empty list when it has none.
  VertexId lookup(std::string_view name);
  /// The number of entries.
  std::size_t size() const { return entryCount; }
  /// Removes every entry and forgets every name.
  void clear();
  /// Makes room for `count` names, so that neither the names nor their records need to grow
  /// until then.
  void reserve(std::size_t count);
  /// Makes room for `count` names in the lists read, where the system allows, so that the lists
  /// need not be moved as they grow; memory that is not used is not touched.
  void reserveListNames(std::size_t count);

  /// The names of the vertices, whether they have entries or not.
  const NameTable& names() const { return nameTable; }
  /// Gives each of the `count` names an id, stored in `ids`, and no entry.
  void internAll(const std::string* names, std::size_t count, VertexId* ids);
  /// The same for names whose hashes the name table's hashAll() has stored in `hashes`.
  void internAll(const std::string_view* names, std::size_t count, const std::uint64_t* hashes, VertexId* ids);

  /// Gives `id` an entry with an empty list when it has none, as a lookup of its name would, and
  /// returns it.
  VertexId addEntry(VertexId id) {
    if (!withEntry[id]) {
      withEntry[id] = 1;
      ++entryCount;
    }
    return id;
  }
  /// Whether `id` has an entry.
  bool hasEntry(VertexId id) const { return withEntry[id] != 0; }
  /// The number of names in the list of `id`.
  std::size_t degree(VertexId id) const { return ends[id].remaining; }
  /// The last name in the list of `id`, which must not be empty.
  VertexId lastNeighbor(VertexId id) const {
    const std::uint32_t last = ends[id].end - 1;
    return index.empty() ? plain[last] : index[last].name;
  }
  /// Calls visit(neighbour) for each name in the list of `id`, in order.
  template <typename Visit>
  void forEachNeighbor(VertexId id, Visit visit) const {
    if (namesInLists == 0) return;
    const Vertex& vertex = vertices[id];
    const std::uint32_t end = vertex.start + vertex.length;
    if (index.empty()) {
      for (std::uint32_t position = vertex.start; position < end; ++position) visit(plain[position]);
    } else {
      for (std::uint32_t position = vertex.start; position < end; ++position) {
        if (index[position].nextOccurrence != none) visit(index[position].name);
      }
    }
  }

  /// Makes the `count` ids from `neighbors` the list of `id`, in place of the list it had, and
  /// gives `id` an entry.
  void assign(VertexId id, const VertexId* neighbors, std::size_t count);

  /// Indexes the lists as they stand.
  void buildIndex();

  /// Stands for no vertex.
  static constexpr VertexId noVertex = 0xFFFFFFFFu;
  /// For the vertices vertexAt(0), vertexAt(1) and on, up to the first noVertex, in turn: gives the
  /// vertex an entry, gives every distinct name in its list an entry, in order, and appends the
  /// vertex to the list of each of those names that did not list it back. Whether a name lists a
  /// vertex back is read from the lists as they stood before, never from a name appended here.
  /// vertexAt must give the same vertices when asked again. The lists are then indexed as they
  /// stand.
  template <typename VertexAt>
  void listBackFromNeighbors(VertexAt vertexAt);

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

  // The list of a vertex is the positions [start, start + length).
  struct Vertex {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
  };
  // What every step of the walk reads of a list, kept apart from the rest so that it takes little
  // room in the cache.
  struct ListEnd {
    std::uint32_t end = 0;        // one past the last position of a name not removed
    std::uint32_t remaining = 0;  // names not removed
  };

  // Calls visit(position) for the last occurrence of every distinct name in the indexed list of
  // `id`.
  template <typename Visit>
  void forEachLastOccurrence(VertexId id, Visit visit) const {
    const Vertex& vertex = vertices[id];
    for (std::uint32_t position = vertex.start; position < vertex.start + vertex.length; ++position) {
      if (index[position].reverseEntry != notLast) visit(position);
    }
  }
  void growTo(std::size_t vertexCount);
  void makeRoomForAnswers();
  void answersPlaced();
  void prepareRecords(const VertexId* ids, std::size_t count);
  void forgetEmptiedRanges();
  LargeArray<IndexSlot> compactLists(std::size_t room);
  void dropIndex();
  std::uint32_t lastOccurrence(VertexId u, VertexId v) const;
  std::uint32_t earlierOccurrence(VertexId u, VertexId v) const;
  bool removeFirstOccurrence(VertexId owner, std::uint32_t lastPosition);
  void releaseEmptiedIndex();

  NameTable nameTable;
  LargeArray<Vertex> vertices;  // by id
  LargeArray<ListEnd> ends;     // by id
  LargeArray<char> withEntry;   // by id
  LargeArray<VertexId> plain;   // the lists while they are not indexed
  LargeArray<IndexSlot> index;  // the lists once they are indexed; see above
  std::size_t entryCount = 0;
  std::size_t namesInLists = 0;     // the names not removed, in all lists together
  bool indexCurrent = false;        // whether the index holds every list as it stands
  bool indexUntouched = false;      // whether, besides, no name was removed since it was built
  bool emptiedByRemoval = false;    // whether removal emptied every list and freed the index
};

// The names that each list gets are counted first, and the lists moved back to make room for
// them in the index; then they are set in place, in the same order.
template <typename VertexAt>
void AdjacencyMap::listBackFromNeighbors(VertexAt vertexAt) {
  if (!indexCurrent || !indexUntouched) buildIndex();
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
