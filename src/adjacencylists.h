#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "largearray.h"
#include "nametable.h"
#include "vertexnames.h"

/// The place of a list in a flat array of lists: the positions [start, start + length).
struct ListRange {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

/// The neighbour lists of a graph as its file gives them, by vertex, over the names and entries of
/// `VertexNames`. A lookup of a name finds or inserts: a name without an entry gets one with an
/// empty list. Assigning a list replaces the list the vertex had, in the order given. Once every
/// list is read, the walkable graph that the search consumes is made of them (WalkableGraph).
///
/// Graphs of millions of edges are the common case, so every list is a range of one flat array of
/// ids, and a vertex has a range only from its first list on: the names that only stand in lists
/// take no room here.
class AdjacencyLists {
 public:
  /// Lists over `names`, which must outlive them.
  explicit AdjacencyLists(VertexNames& names) : vertexNames(&names) {}

  /// The vertex of `name`, which is given an entry with an empty list when it has none.
  VertexId lookup(std::string_view name) { return vertexNames->addEntry(vertexNames->intern(name)); }
  /// The number of entries.
  std::size_t size() const { return vertexNames->entryCount(); }
  /// The names of the vertices, whether they have entries or not.
  const NameTable& names() const { return vertexNames->table(); }
  /// Gives each of the `count` names an id, stored in `ids`, and no entry.
  void internAll(const std::string* names, std::size_t count, VertexId* ids);
  /// The same for names whose hashes the name table's hashAll() has stored in `hashes`.
  void internAll(const std::string_view* names, std::size_t count, const std::uint64_t* hashes, VertexId* ids);
  /// Gives `id` an entry with an empty list when it has none, as a lookup of its name would, and
  /// returns it.
  VertexId addEntry(VertexId id) { return vertexNames->addEntry(id); }
  /// Whether `id` has an entry.
  bool hasEntry(VertexId id) const { return vertexNames->hasEntry(id); }

  /// Removes every list; the names stay.
  void clear();
  /// Makes room for `count` names, so that neither the names nor their records need to grow
  /// until then.
  void reserve(std::size_t count);
  /// Makes room for `count` names in the lists, where the system allows, so that the lists need
  /// not be moved as they grow; memory that is not used is not touched.
  void reserveListNames(std::size_t count);

  /// The number of names in the list of `id`.
  std::size_t degree(VertexId id) const { return id < ranges.size() ? ranges[id].length : 0; }
  /// Calls visit(neighbour) for each name in the list of `id`, in order.
  template <typename Visit>
  void forEachNeighbor(VertexId id, Visit visit) const {
    if (id >= ranges.size()) return;
    const ListRange& range = ranges[id];
    for (std::uint32_t position = range.start; position < range.start + range.length; ++position) visit(listed[position]);
  }
  /// Makes the `count` ids from `neighbors` the list of `id`, in place of the list it had, and
  /// gives `id` an entry.
  void assign(VertexId id, const VertexId* neighbors, std::size_t count);

 private:
  // The walkable graph is made by taking the lists over.
  friend class WalkableGraph;

  VertexNames* vertexNames;
  LargeArray<ListRange> ranges;   // by id, up to the last vertex given a list
  LargeArray<VertexId> listed;    // the lists, each in its range
  std::size_t namesInLists = 0;   // in all lists together, not counting replaced ones
};
