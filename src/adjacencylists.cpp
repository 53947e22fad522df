#include "adjacencylists.h"

#include <new>

void AdjacencyLists::internAll(const std::string* batch, std::size_t count, VertexId* ids) {
  vertexNames->internAll(batch, count, ids);
}

// A line of a graph file names its vertex first, whose entry, degree and list are read and set
// next: they are asked for at once, so that their cache misses overlap.
void AdjacencyLists::internAll(const std::string_view* batch, std::size_t count, const std::uint64_t* hashes, VertexId* ids) {
  vertexNames->internAll(batch, count, hashes, ids);
  if (count == 0) return;
  vertexNames->prefetchEntry(ids[0]);
  if (ids[0] < ranges.size()) __builtin_prefetch(&ranges[ids[0]]);
}

void AdjacencyLists::clear() {
  ranges.clear();
  listed.clear();
  namesInLists = 0;
}

void AdjacencyLists::reserve(std::size_t count) {
  vertexNames->reserve(count);
  ranges.reserve(count);
}

// The room is only asked for: where the system will not set aside so much, the lists grow as
// they are read.
void AdjacencyLists::reserveListNames(std::size_t count) {
  try {
    listed.reserve(count);
  } catch (const std::bad_alloc&) {
  }
}

// A list that is assigned again leaves its old range unused.
void AdjacencyLists::assign(VertexId id, const VertexId* neighbors, std::size_t count) {
  addEntry(id);
  if (id >= ranges.size()) ranges.resize(static_cast<std::size_t>(id) + 1);
  ListRange& range = ranges[id];
  namesInLists -= range.length;
  namesInLists += count;
  range.start = static_cast<std::uint32_t>(listed.size());
  range.length = static_cast<std::uint32_t>(count);
  listed.insert(listed.end(), neighbors, neighbors + count);
}
