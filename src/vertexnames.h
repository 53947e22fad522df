#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "largearray.h"
#include "nametable.h"

/// The names of a graph's vertices, each with its id, and which of them have entries. A name gets
/// its id when it is first met, and an entry when its list is asked for or given to it: knowing a
/// name is not the same as giving it an entry. The lists as read (AdjacencyLists) and the walkable
/// graph made from them (WalkableGraph) share one.
class VertexNames {
 public:
  /// The names, by id.
  const NameTable& table() const { return nameTable; }
  /// The number of names that have ids.
  std::size_t size() const { return nameTable.size(); }

  /// The id of `name`, which gets the next one when it has none, and no entry.
  VertexId intern(std::string_view name) {
    const VertexId id = nameTable.intern(name);
    growEntries();
    return id;
  }
  /// intern() for each of the `count` names, in order, with their ids stored in `ids`.
  void internAll(const std::string* names, std::size_t count, VertexId* ids);
  /// The same for names whose hashes the name table's hashAll() has stored in `hashes`.
  void internAll(const std::string_view* names, std::size_t count, const std::uint64_t* hashes, VertexId* ids);

  /// Gives `id` an entry when it has none, and returns it.
  VertexId addEntry(VertexId id) {
    if (!withEntry[id]) {
      withEntry[id] = 1;
      ++entries;
    }
    return id;
  }
  /// Whether `id` has an entry.
  bool hasEntry(VertexId id) const { return withEntry[id] != 0; }
  /// The number of names with entries.
  std::size_t entryCount() const { return entries; }
  /// Asks for the record of `id`'s entry, which is about to be read.
  void prefetchEntry(VertexId id) const { __builtin_prefetch(&withEntry[id]); }

  /// Forgets every name.
  void clear();
  /// Makes room for `count` names, so that neither the names nor their entries need to grow until
  /// then.
  void reserve(std::size_t count);

 private:
  // A line brings a few new names at a time: each gets its record as an element appended.
  void growEntries() {
    while (withEntry.size() < nameTable.size()) withEntry.push_back(0);
  }

  NameTable nameTable;
  LargeArray<char> withEntry;  // by id
  std::size_t entries = 0;
};
