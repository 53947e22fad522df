#include "adjacencymap.h"

#include <new>
#include <utility>

// A line brings a few new names at a time: each gets its records as an element appended.
void AdjacencyMap::growTo(std::size_t vertexCount) {
  while (vertices.size() < vertexCount) {
    vertices.emplace_back();
    ends.emplace_back();
    withEntry.push_back(0);
  }
}

// The lists' ranges still describe the index that was freed when they were all emptied.
void AdjacencyMap::forgetEmptiedRanges() {
  if (!emptiedByRemoval) return;
  for (Vertex& vertex : vertices) vertex = Vertex{};
  for (ListEnd& listEnd : ends) listEnd = ListEnd{};
  emptiedByRemoval = false;
}

void AdjacencyMap::internAll(const std::string* batch, std::size_t count, VertexId* ids) {
  nameTable.internAll(batch, count, ids);
  prepareRecords(ids, count);
}

void AdjacencyMap::internAll(const std::string_view* batch, std::size_t count, const std::uint64_t* hashes, VertexId* ids) {
  nameTable.internAll(batch, count, hashes, ids);
  prepareRecords(ids, count);
}

// New names get their records. A line of a graph file names its vertex first, whose entry, degree
// and list are read and set next: they are asked for at once, so that their cache misses overlap.
void AdjacencyMap::prepareRecords(const VertexId* ids, std::size_t count) {
  growTo(nameTable.size());
  if (count == 0) return;
  __builtin_prefetch(&vertices[ids[0]]);
  __builtin_prefetch(&ends[ids[0]]);
  __builtin_prefetch(&withEntry[ids[0]]);
}

VertexId AdjacencyMap::lookup(std::string_view name) {
  const VertexId id = nameTable.intern(name);
  growTo(nameTable.size());
  addEntry(id);
  return id;
}

void AdjacencyMap::clear() {
  nameTable.clear();
  vertices.clear();
  ends.clear();
  withEntry.clear();
  plain.clear();
  index.clear();
  entryCount = 0;
  namesInLists = 0;
  indexCurrent = false;
  indexUntouched = false;
  emptiedByRemoval = false;
}

void AdjacencyMap::reserve(std::size_t count) {
  nameTable.reserve(count);
  vertices.reserve(count);
  ends.reserve(count);
  withEntry.reserve(count);
}

// The room is only asked for: where the system will not set aside so much, the lists grow as
// they are read.
void AdjacencyMap::reserveListNames(std::size_t count) {
  try {
    plain.reserve(count);
  } catch (const std::bad_alloc&) {
  }
}

// A list that is assigned again leaves its old range unused until the next index build.
void AdjacencyMap::assign(VertexId id, const VertexId* neighbors, std::size_t count) {
  forgetEmptiedRanges();
  dropIndex();
  addEntry(id);
  namesInLists -= ends[id].remaining;
  namesInLists += count;
  Vertex& vertex = vertices[id];
  vertex.start = static_cast<std::uint32_t>(plain.size());
  vertex.length = static_cast<std::uint32_t>(count);
  ends[id] = ListEnd{vertex.start + vertex.length, vertex.length};
  plain.insert(plain.end(), neighbors, neighbors + count);
}

// Every list laid out again as the slots of a new index, in the order of ids, without the names
// that were removed; the lists' places are set to match.
LargeArray<AdjacencyMap::IndexSlot> AdjacencyMap::compactLists(std::size_t room) {
  forgetEmptiedRanges();
  // Each list yields the names that remain in it, namesInLists in all.
  LargeArray<IndexSlot> slots;
  slots.reserve(room > namesInLists ? room : namesInLists);
  slots.resize(namesInLists);
  IndexSlot* slot = slots.data();
  std::uint32_t start = 0;
  for (VertexId id = 0; id < vertices.size(); ++id) {
    forEachNeighbor(id, [&](VertexId neighbor) { *slot++ = IndexSlot{neighbor, none, notLast}; });
    Vertex& vertex = vertices[id];
    vertex.start = start;
    vertex.length = ends[id].remaining;
    start += vertex.length;
    ends[id].end = start;
  }
  LargeArray<VertexId>().swap(plain);
  return slots;
}

// The lists go back to plain ids, as they are read.
void AdjacencyMap::dropIndex() {
  indexCurrent = false;  // even an index of no names says nothing of a list assigned after it
  if (index.empty()) return;
  const LargeArray<IndexSlot> slots = compactLists(0);
  LargeArray<IndexSlot>().swap(index);
  plain.reserve(slots.size());
  for (const IndexSlot& slot : slots) plain.push_back(slot.name);
}

// listBackFromNeighbors() has counted the names that each list gets in ends[id].remaining; the
// index is as built. Each list moves back by as many names as the lists before it get, and the
// reverse entries move with the lists that they point into; ends[id].end is left where the first
// name appended to the list of id goes.
void AdjacencyMap::makeRoomForAnswers() {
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
    const Vertex vertex = vertices[owner];
    const std::uint32_t moveBy = shift(owner);
    for (std::uint32_t k = vertex.length; k-- > 0;) {
      IndexSlot slot = index[vertex.start + k];
      slot.nextOccurrence += moveBy;
      if (slot.reverseEntry != notLast && slot.reverseEntry != none) slot.reverseEntry += shift(slot.name);
      index[vertex.start + moveBy + k] = slot;
    }
  }
  for (VertexId id = 0; id < count; ++id) {
    vertices[id].start = ends[id].end;
    ends[id].end += vertices[id].length;
  }
}

// Every name that listBackFromNeighbors() gave a list is in place: each list is whole again.
void AdjacencyMap::answersPlaced() {
  for (VertexId id = 0; id < vertices.size(); ++id) vertices[id].length = ends[id].remaining;
  indexCurrent = true;
  indexUntouched = true;
}

void AdjacencyMap::buildIndex() {
  // The lists are laid out in the order of ids, so that the passes below, which go through the
  // vertices by id, read the index from front to back. Room is kept behind them for as many
  // names again, untouched until used: the repair appends at most one name for each.
  index = compactLists(2 * namesInLists);
  const std::size_t count = vertices.size();
  // When every list is short, a reverse entry is looked for in its list, which needs no memory
  // of its own; otherwise the entries are gathered by name first (below).
  std::uint32_t longest = 0;
  for (const Vertex& vertex : vertices) longest = vertex.length > longest ? vertex.length : longest;
  const bool lookThrough = longest <= shortList;
  // Per name: one past the position where it occurs last so far. The lists are scanned in the
  // order in which they lie, so a name occurs in the list being scanned when that position lies
  // within it; 0 for a name not seen yet.
  LargeArray<std::uint32_t> seen(count, 0);
  LargeArray<std::uint32_t> bucketStart(lookThrough ? 0 : count + 1, 0);

  // Occurrences of each name in each list, chained in order into a ring that stays closed as it
  // grows: a new occurrence goes behind the last one and points where that one pointed, to the
  // first.
  for (VertexId owner = 0; owner < count; ++owner) {
    const Vertex& vertex = vertices[owner];
    const std::uint32_t end = vertex.start + vertex.length;
    for (std::uint32_t position = vertex.start; position < end; ++position) {
      std::uint32_t& afterLast = seen[index[position].name];
      if (afterLast <= vertex.start) {
        index[position].nextOccurrence = position;
      } else {
        const std::uint32_t last = afterLast - 1;
        index[position].nextOccurrence = index[last].nextOccurrence;
        index[last].nextOccurrence = position;
      }
      afterLast = position + 1;
    }
    for (std::uint32_t position = vertex.start; position < end; ++position) {
      const VertexId name = index[position].name;
      if (seen[name] == position + 1) {
        index[position].reverseEntry = none;
        if (!lookThrough && name < owner) ++bucketStart[name + 1];
      }
    }
  }
  // The two reverse entries of a pair of lists that hold each other's owners are set together,
  // from the list of the smaller owner; a loop is its own reverse entry.
  if (lookThrough) {
    LargeArray<std::uint32_t>().swap(seen);
    for (VertexId owner = 0; owner < count; ++owner) {
      const Vertex& vertex = vertices[owner];
      for (std::uint32_t position = vertex.start; position < vertex.start + vertex.length; ++position) {
        IndexSlot& slot = index[position];
        if (slot.reverseEntry == notLast || slot.name < owner) continue;
        const Vertex& other = vertices[slot.name];
        for (std::uint32_t at = other.start + other.length; at-- > other.start;) {
          if (index[at].name != owner) continue;
          slot.reverseEntry = at;
          index[at].reverseEntry = position;
          break;
        }
      }
    }
    indexCurrent = true;
    indexUntouched = true;
    return;
  }

  // The last occurrences of smaller names are gathered, grouped by the name they hold: the
  // lists of larger owners that hold each name.
  struct Holder {
    VertexId owner;
    std::uint32_t position;
  };
  // Each bucket is filled from its end, which leaves bucketStart[name + 1] at its start; the
  // buckets then lie one place further on, the last one ending at the end of the array.
  for (std::size_t name = 0; name < count; ++name) bucketStart[name + 1] += bucketStart[name];
  LargeArray<Holder> holders(bucketStart[count]);
  for (VertexId owner = 0; owner < count; ++owner) {
    const Vertex& vertex = vertices[owner];
    for (std::uint32_t position = vertex.start; position < vertex.start + vertex.length; ++position) {
      const IndexSlot& slot = index[position];
      if (slot.reverseEntry != notLast && slot.name < owner) holders[--bucketStart[slot.name + 1]] = Holder{owner, position};
    }
  }
  const auto bucketEnd = [&](std::size_t name) { return name + 1 < count ? bucketStart[name + 2] : holders.size(); };

  // For each list, mark every larger list that holds its owner, with the place of the owner's
  // last occurrence there; each larger name of the list then finds its reverse entry among the
  // marks, and gives its own place to that entry. The marks are few and close together. A mark
  // left from an earlier list is told apart by the name at its place, which is that list's owner.
  LargeArray<std::uint32_t>& marks = seen;
  for (std::uint32_t& mark : marks) mark = none;
  for (VertexId owner = 0; owner < count; ++owner) {
    for (std::size_t k = bucketStart[owner + 1]; k < bucketEnd(owner); ++k) marks[holders[k].owner] = holders[k].position;
    const Vertex& vertex = vertices[owner];
    for (std::uint32_t position = vertex.start; position < vertex.start + vertex.length; ++position) {
      IndexSlot& slot = index[position];
      if (slot.reverseEntry == notLast || slot.name < owner) continue;
      if (slot.name == owner) {
        slot.reverseEntry = position;
      } else if (marks[slot.name] != none && index[marks[slot.name]].name == owner) {
        slot.reverseEntry = marks[slot.name];
        index[slot.reverseEntry].reverseEntry = position;
      }
    }
  }
  indexCurrent = true;
  indexUntouched = true;
}

// The position of the last remaining occurrence of v in the indexed list of u, or none. The walk
// always asks for the name at the end of the list, found at once; any other name is looked for
// from the end.
inline std::uint32_t AdjacencyMap::lastOccurrence(VertexId u, VertexId v) const {
  const ListEnd& listEnd = ends[u];
  if (listEnd.remaining == 0) return none;
  if (index[listEnd.end - 1].name == v) return listEnd.end - 1;
  return earlierOccurrence(u, v);
}

std::uint32_t AdjacencyMap::earlierOccurrence(VertexId u, VertexId v) const {
  for (std::uint32_t position = ends[u].end - 1; position-- > vertices[u].start;) {
    if (index[position].nextOccurrence != none && index[position].name == v) return position;
  }
  return none;
}

inline bool AdjacencyMap::removeFirstOccurrence(VertexId owner, std::uint32_t lastPosition) {
  if (lastPosition == none) return false;
  indexUntouched = false;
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

bool AdjacencyMap::removeEdge(VertexId u, VertexId v) {
  if (!indexCurrent) {
    if (namesInLists == 0) {
      addEntry(u);
      addEntry(v);
      return false;
    }
    buildIndex();
  }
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
// lists' ranges are set right only when a list gets a name again.
void AdjacencyMap::releaseEmptiedIndex() {
  LargeArray<IndexSlot>().swap(index);
  emptiedByRemoval = true;
  indexCurrent = false;
}
