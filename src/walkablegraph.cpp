#include "walkablegraph.h"

#include <utility>

// The lists are laid out in the order of ids, so that the passes below, which go through the
// vertices by id, read the index from front to back. When every list is short, a reverse entry is
// looked for in its list, which needs no memory of its own; otherwise the entries are gathered by
// name first.
WalkableGraph::WalkableGraph(AdjacencyLists& lists, std::size_t roomPerName) : vertexNames(lists.vertexNames) {
  compactLists(lists, roomPerName);
  LargeArray<std::uint32_t> seen = chainOccurrences();
  if (longestList() <= shortList) {
    LargeArray<std::uint32_t>().swap(seen);
    reverseEntriesByScan();
  } else {
    reverseEntriesByBuckets(seen);
  }
}

// Every list laid out again as the slots of the index, in the order of ids, each vertex that has
// a name getting a range; room is kept behind them, untouched until used. The lists as read are
// left empty.
void WalkableGraph::compactLists(AdjacencyLists& lists, std::size_t roomPerName) {
  const std::size_t count = vertexNames->size();
  vertices = std::move(lists.ranges);
  vertices.resize(count);
  ends.resize(count);
  namesInLists = lists.namesInLists;
  index.reserve(roomPerName * namesInLists);
  index.resize(namesInLists);
  IndexSlot* slot = index.data();
  std::uint32_t start = 0;
  // Each range is read before it is set to its place in the index, which is never later.
  for (VertexId id = 0; id < count; ++id) {
    ListRange& range = vertices[id];
    for (std::uint32_t position = range.start; position < range.start + range.length; ++position) {
      *slot++ = IndexSlot{lists.listed[position], none, notLast};
    }
    range.start = start;
    start += range.length;
    ends[id] = ListEnd{start, range.length};
  }
  LargeArray<VertexId>().swap(lists.listed);
  LargeArray<ListRange>().swap(lists.ranges);
  lists.namesInLists = 0;
}

// Occurrences of each name in each list, chained in order into a ring that stays closed as it
// grows: a new occurrence goes behind the last one and points where that one pointed, to the
// first. The last occurrence of each name in a list is marked as such, its reverse entry not yet
// found. Returns, per name, one past the position where it occurs last: the lists are scanned in
// the order in which they lie, so a name occurs in the list being scanned when that position lies
// within it (0 for a name not seen yet).
LargeArray<std::uint32_t> WalkableGraph::chainOccurrences() {
  const std::size_t count = vertices.size();
  LargeArray<std::uint32_t> seen(count, 0);
  for (VertexId owner = 0; owner < count; ++owner) {
    const ListRange& range = vertices[owner];
    const std::uint32_t end = range.start + range.length;
    for (std::uint32_t position = range.start; position < end; ++position) {
      std::uint32_t& afterLast = seen[index[position].name];
      if (afterLast <= range.start) {
        index[position].nextOccurrence = position;
      } else {
        const std::uint32_t last = afterLast - 1;
        index[position].nextOccurrence = index[last].nextOccurrence;
        index[last].nextOccurrence = position;
      }
      afterLast = position + 1;
    }
    for (std::uint32_t position = range.start; position < end; ++position) {
      if (seen[index[position].name] == position + 1) index[position].reverseEntry = none;
    }
  }
  return seen;
}

std::uint32_t WalkableGraph::longestList() const {
  std::uint32_t longest = 0;
  for (const ListRange& range : vertices) longest = range.length > longest ? range.length : longest;
  return longest;
}

// The two reverse entries of a pair of lists that hold each other's owners are set together,
// from the list of the smaller owner, which looks for its owner in the other list from the end;
// a loop is its own reverse entry.
void WalkableGraph::reverseEntriesByScan() {
  for (VertexId owner = 0; owner < vertices.size(); ++owner) {
    forEachLastOccurrence(owner, [&](std::uint32_t position) {
      IndexSlot& slot = index[position];
      if (slot.name < owner) return;
      const ListRange& other = vertices[slot.name];
      for (std::uint32_t at = other.start + other.length; at-- > other.start;) {
        if (index[at].name != owner) continue;
        slot.reverseEntry = at;
        index[at].reverseEntry = position;
        return;
      }
    });
  }
}

// The same, with the last occurrences of smaller names gathered first, grouped by the name they
// hold: the lists of larger owners that hold each name. `marks` has a word per name.
void WalkableGraph::reverseEntriesByBuckets(LargeArray<std::uint32_t>& marks) {
  const std::size_t count = vertices.size();
  struct Holder {
    VertexId owner;
    std::uint32_t position;
  };
  // Each bucket is filled from its end, which leaves bucketStart[name + 1] at its start; the
  // buckets then lie one place further on, the last one ending at the end of the array.
  LargeArray<std::uint32_t> bucketStart(count + 1, 0);
  for (VertexId owner = 0; owner < count; ++owner) {
    forEachLastOccurrence(owner, [&](std::uint32_t position) {
      if (index[position].name < owner) ++bucketStart[index[position].name + 1];
    });
  }
  for (std::size_t name = 0; name < count; ++name) bucketStart[name + 1] += bucketStart[name];
  LargeArray<Holder> holders(bucketStart[count]);
  for (VertexId owner = 0; owner < count; ++owner) {
    forEachLastOccurrence(owner, [&](std::uint32_t position) {
      const VertexId name = index[position].name;
      if (name < owner) holders[--bucketStart[name + 1]] = Holder{owner, position};
    });
  }
  const auto bucketEnd = [&](std::size_t name) { return name + 1 < count ? bucketStart[name + 2] : holders.size(); };

  // For each list, mark every larger list that holds its owner, with the place of the owner's
  // last occurrence there; each larger name of the list then finds its reverse entry among the
  // marks, and gives its own place to that entry. The marks are few and close together. A mark
  // left from an earlier list is told apart by the name at its place, which is that list's owner.
  for (std::uint32_t& mark : marks) mark = none;
  for (VertexId owner = 0; owner < count; ++owner) {
    for (std::size_t k = bucketStart[owner + 1]; k < bucketEnd(owner); ++k) marks[holders[k].owner] = holders[k].position;
    forEachLastOccurrence(owner, [&](std::uint32_t position) {
      IndexSlot& slot = index[position];
      if (slot.name < owner) return;
      if (slot.name == owner) {
        slot.reverseEntry = position;
      } else if (marks[slot.name] != none && index[marks[slot.name]].name == owner) {
        slot.reverseEntry = marks[slot.name];
        index[slot.reverseEntry].reverseEntry = position;
      }
    });
  }
}

// listBackFromNeighbors() has counted the names that each list gets in ends[id].remaining; the
// index is as built. Each list moves back by as many names as the lists before it get, and the
// reverse entries move with the lists that they point into; ends[id].end is left where the first
// name appended to the list of id goes.
void WalkableGraph::makeRoomForAnswers() {
  const std::size_t count = vertices.size();
  // Until the end, ends[id].end holds where the list of id begins anew, vertices[id] the old place.
  std::uint32_t start = 0;
  for (VertexId id = 0; id < count; ++id) {
    ends[id].end = start;
    start += ends[id].remaining;  // no name was removed: the list and the names it gets
  }
  const auto shift = [this](VertexId id) { return ends[id].end - vertices[id].start; };
  index.resize(namesInLists);  // within the room kept behind the lists
  // The lists only move back: from the last list to the first, and within a list from its last
  // name, nothing is written over before it has been moved.
  for (VertexId owner = static_cast<VertexId>(count); owner-- > 0;) {
    const ListRange range = vertices[owner];
    const std::uint32_t moveBy = shift(owner);
    for (std::uint32_t k = range.length; k-- > 0;) {
      IndexSlot slot = index[range.start + k];
      slot.nextOccurrence += moveBy;
      if (slot.reverseEntry != notLast && slot.reverseEntry != none) slot.reverseEntry += shift(slot.name);
      index[range.start + moveBy + k] = slot;
    }
  }
  for (VertexId id = 0; id < count; ++id) {
    vertices[id].start = ends[id].end;
    ends[id].end += vertices[id].length;
  }
}

// Every name that listBackFromNeighbors() gave a list is in place: each list is whole again.
void WalkableGraph::answersPlaced() {
  for (VertexId id = 0; id < vertices.size(); ++id) vertices[id].length = ends[id].remaining;
}

// A name new to the graph is a vertex without edges.
void WalkableGraph::growTo(std::size_t vertexCount) {
  while (vertices.size() < vertexCount) {
    vertices.emplace_back();
    ends.emplace_back();
  }
}

VertexId WalkableGraph::lookup(std::string_view name) {
  const VertexId id = vertexNames->intern(name);
  growTo(vertexNames->size());
  return addEntry(id);
}

// The position of the last remaining occurrence of v in the list of u, or none. The walk always
// asks for the name at the end of the list, found at once; any other name is looked for from the
// end.
inline std::uint32_t WalkableGraph::lastOccurrence(VertexId u, VertexId v) const {
  const ListEnd& listEnd = ends[u];
  if (listEnd.remaining == 0) return none;
  if (index[listEnd.end - 1].name == v) return listEnd.end - 1;
  return earlierOccurrence(u, v);
}

std::uint32_t WalkableGraph::earlierOccurrence(VertexId u, VertexId v) const {
  for (std::uint32_t position = ends[u].end - 1; position-- > vertices[u].start;) {
    if (index[position].nextOccurrence != none && index[position].name == v) return position;
  }
  return none;
}

inline bool WalkableGraph::removeFirstOccurrence(VertexId owner, std::uint32_t lastPosition) {
  if (lastPosition == none) return false;
  IndexSlot& last = index[lastPosition];
  const std::uint32_t firstRemaining = last.nextOccurrence;
  if (firstRemaining == none) return false;
  IndexSlot& first = index[firstRemaining];
  last.nextOccurrence = firstRemaining == lastPosition ? none : first.nextOccurrence;
  first.nextOccurrence = none;
  ListEnd& listEnd = ends[owner];
  --listEnd.remaining;
  --namesInLists;
  // The end of the list stays on a name that remains, so that its last name is read at once. It
  // moves only when the name just removed was the last one, which is then in the cache.
  if (firstRemaining == listEnd.end - 1) {
    --listEnd.end;
    while (listEnd.remaining > 0 && index[listEnd.end - 1].nextOccurrence == none) --listEnd.end;
  }
  return true;
}

bool WalkableGraph::removeEdge(VertexId u, VertexId v) {
  assert(u < ends.size() && v < ends.size());
  const std::uint32_t inListOfU = lastOccurrence(u, v);
  const std::uint32_t inListOfV = inListOfU != none ? index[inListOfU].reverseEntry : lastOccurrence(v, u);
  // The walk goes on from v: its end and its list are asked for first, while v's entry is looked
  // at and u's list is changed. The next step reads v's list at its end, which lies at or after
  // the reverse entry: the two cache lines after that entry hold it in a short list, so that the
  // step need not wait for v's end to be read before its list is asked for.
  __builtin_prefetch(&ends[v]);
  if (inListOfV != none) {
    const char* const reverse = reinterpret_cast<const char*>(&index[inListOfV]);
    __builtin_prefetch(reverse);
    __builtin_prefetch(reverse + 64);
    __builtin_prefetch(reverse + 128);
  }
  addEntry(u);
  addEntry(v);
  // For a loop both positions are the same one: the first call takes the first occurrence, the
  // second call the next one, if any.
  bool removed = removeFirstOccurrence(u, inListOfU);
  removed = removeFirstOccurrence(v, inListOfV) || removed;
  if (namesInLists == 0) releaseEmptiedIndex();
  return removed;
}

// Every list is empty: the index is of no more use, and the circuit is about to be printed. The
// lists' ranges still describe it: forEachNeighbor() looks at none of them.
void WalkableGraph::releaseEmptiedIndex() { LargeArray<IndexSlot>().swap(index); }
