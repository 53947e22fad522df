#include "adjacencymap.h"

#include <algorithm>
#include <utility>

VertexId AdjacencyMap::idOf(const VertexName& name) {
  const auto [found, inserted] = ids.try_emplace(name, static_cast<VertexId>(vertices.size()));
  if (inserted) {
    vertices.emplace_back();
    vertices.back().name = &found->first;
  }
  return found->second;
}

void AdjacencyMap::touch(VertexId id) {
  if (!vertices[id].hasEntry) {
    vertices[id].hasEntry = true;
    ++entryCount;
  }
}

VertexId AdjacencyMap::lookup(const VertexName& name) {
  const VertexId id = idOf(name);
  touch(id);
  return id;
}

void AdjacencyMap::clear() {
  vertices.clear();
  ids.clear();
  entryCount = 0;
  indexCurrent = false;
}

bool AdjacencyMap::hasEntry(const VertexName& name) const {
  const auto found = ids.find(name);
  return found != ids.end() && vertices[found->second].hasEntry;
}

std::vector<VertexName> AdjacencyMap::namesIn(const VertexName& name) const {
  std::vector<VertexName> names;
  const auto found = ids.find(name);
  if (found != ids.end()) {
    forEachNeighbor(found->second, [&](VertexId neighbor) { names.push_back(nameOf(neighbor)); });
  }
  return names;
}

void AdjacencyMap::listChanged(Vertex& vertex) {
  vertex.remaining = static_cast<std::uint32_t>(vertex.neighbors.size());
  vertex.end = vertex.remaining;
  indexCurrent = false;
}

void AdjacencyMap::assign(VertexId id, std::vector<VertexId> neighbors) {
  touch(id);
  vertices[id].neighbors = std::move(neighbors);
  listChanged(vertices[id]);
}

void AdjacencyMap::assign(const VertexName& name, const std::vector<VertexName>& neighbors) {
  const VertexId id = lookup(name);
  std::vector<VertexId> list;
  for (const VertexName& neighbor : neighbors) list.push_back(idOf(neighbor));
  assign(id, std::move(list));
}

void AdjacencyMap::append(VertexId id, VertexId neighbor) {
  Vertex& vertex = vertices[id];
  vertex.neighbors.push_back(neighbor);
  ++vertex.remaining;
  vertex.end = static_cast<std::uint32_t>(vertex.neighbors.size());
  indexCurrent = false;
}

void AdjacencyMap::buildIndex() {
  const std::size_t count = vertices.size();
  std::vector<VertexId> stamp(count, none);  // the list in which first/last were last set
  std::vector<std::uint32_t> first(count), last(count);
  std::vector<std::uint32_t> bucketStart(count + 1, 0);

  // Occurrences of each name in each list, chained in order; the last one holds the cursor.
  for (VertexId owner = 0; owner < count; ++owner) {
    Vertex& vertex = vertices[owner];
    vertex.index.assign(vertex.neighbors.size(), IndexSlot{none, none});
    for (std::uint32_t position = 0; position < vertex.neighbors.size(); ++position) {
      const VertexId name = vertex.neighbors[position];
      if ((name & removedMark) != 0) continue;
      if (stamp[name] != owner) {
        stamp[name] = owner;
        first[name] = position;
      } else {
        vertex.index[last[name]].link = position;
      }
      last[name] = position;
    }
    for (std::uint32_t position = 0; position < vertex.neighbors.size(); ++position) {
      const VertexId name = vertex.neighbors[position];
      if ((name & removedMark) == 0 && last[name] == position) {
        vertex.index[position].link = lastMark | first[name];
        ++bucketStart[name + 1];
      }
    }
  }

  // Every (owner, last position) pair, grouped by the name it holds.
  for (std::size_t name = 0; name < count; ++name) bucketStart[name + 1] += bucketStart[name];
  std::vector<VertexId> bucketOwner(bucketStart[count]);
  std::vector<std::uint32_t> bucketPosition(bucketStart[count]);
  {
    std::vector<std::uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
    for (VertexId owner = 0; owner < count; ++owner) {
      const Vertex& vertex = vertices[owner];
      for (std::uint32_t position = 0; position < vertex.index.size(); ++position) {
        if ((vertex.index[position].link & lastMark) == 0) continue;
        const VertexId name = vertex.neighbors[position];
        bucketOwner[fill[name]] = owner;
        bucketPosition[fill[name]++] = position;
      }
    }
  }

  // For each list, mark where each of its names occurs last; then every list that holds this
  // list's owner finds its mate there.
  std::fill(stamp.begin(), stamp.end(), none);
  for (VertexId name = 0; name < count; ++name) {
    const Vertex& vertex = vertices[name];
    for (std::uint32_t position = 0; position < vertex.index.size(); ++position) {
      if ((vertex.index[position].link & lastMark) == 0) continue;
      stamp[vertex.neighbors[position]] = name;
      last[vertex.neighbors[position]] = position;
    }
    for (std::uint32_t k = bucketStart[name]; k < bucketStart[name + 1]; ++k) {
      const VertexId owner = bucketOwner[k];
      vertices[owner].index[bucketPosition[k]].mate = stamp[owner] == name ? last[owner] : none;
    }
  }
  indexCurrent = true;
}

VertexId AdjacencyMap::lastNeighbor(VertexId id) {
  Vertex& vertex = vertices[id];
  while ((vertex.neighbors[vertex.end - 1] & removedMark) != 0) --vertex.end;
  return vertex.neighbors[vertex.end - 1];
}

// The position of the last remaining occurrence of v in the list of u, or none. The walk always
// asks for the name at the end of the list, found at once; any other name is looked for from the end.
std::uint32_t AdjacencyMap::lastOccurrence(VertexId u, VertexId v) {
  const Vertex& vertex = vertices[u];
  if (vertex.remaining == 0) return none;
  if (lastNeighbor(u) == v) return vertex.end - 1;
  for (std::uint32_t position = vertex.end; position-- > 0;) {
    if (vertex.neighbors[position] == v) return position;
  }
  return none;
}

bool AdjacencyMap::removeFirstOccurrence(VertexId owner, std::uint32_t lastPosition) {
  if (lastPosition == none) return false;
  Vertex& vertex = vertices[owner];
  IndexSlot& cursor = vertex.index[lastPosition];
  const std::uint32_t firstRemaining = cursor.link & ~lastMark;
  if (firstRemaining == none) return false;
  const std::uint32_t next = firstRemaining == lastPosition ? none : vertex.index[firstRemaining].link;
  cursor.link = lastMark | next;
  vertex.neighbors[firstRemaining] |= removedMark;
  --vertex.remaining;
  return true;
}

bool AdjacencyMap::removeEdge(VertexId u, VertexId v) {
  touch(u);
  touch(v);
  if (!indexCurrent) buildIndex();
  const std::uint32_t inListOfU = lastOccurrence(u, v);
  const std::uint32_t inListOfV = inListOfU != none ? vertices[u].index[inListOfU].mate : lastOccurrence(v, u);
  // For a loop both positions are the same one: the first call takes the first occurrence, the
  // second call the next one, if any.
  bool removed = removeFirstOccurrence(u, inListOfU);
  removed = removeFirstOccurrence(v, inListOfV) || removed;
  return removed;
}
