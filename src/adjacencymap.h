#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "largearray.h"

/// A vertex name: bytes as cut from a graph file; two names are the same vertex when their bytes are.
using VertexName = std::string;

/// A small number that stands for one vertex name while the map knows it.
using VertexId = std::uint32_t;

/// The secret of a name hash: drawn once per process, so that no file can be prepared with names
/// that meet in the table.
struct HashKey {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  /// A key drawn from the operating system's randomness.
  static HashKey random();
  /// The key drawn for this process, the same on every call.
  static const HashKey& ofThisProcess();
};

/// The hash of `name` under `key`.
std::uint64_t hashName(std::string_view name, const HashKey& key);

/// The neighbour lists of a graph, by vertex name. Every lookup finds or inserts: a name without an
/// entry gets one with an empty list. A list keeps the order in which its names were added; the
/// search takes names out of lists but never reorders what remains.
///
/// Removing the first occurrence of a name, and reading the last name of a list, both cost O(1)
/// amortized, even at a vertex of very high degree. The search always removes the first remaining
/// occurrence, so the remaining occurrences of v in u's list are always the last ones of their
/// sequence. An index built before the first removal therefore only needs, per distinct name in a
/// list, a cursor to its first remaining occurrence (kept at its last occurrence, which the walk
/// reaches first from the end) and the place of the matching name in the other list. Removed
/// names stay in place, marked, and are skipped from the end of the list.
///
/// Graphs of millions of edges are the common case, so everything sits in a few flat arrays: the
/// names in one vector, a table of ids open-addressed by hash, and every list as a range of one
/// array of ids. Names appended to a list after it was indexed (the repair's reverse entries) wait
/// in chains of their own until the next index build moves them into place. Once indexed, each
/// name sits beside its cursor and the place of its mate, so that a step of the walk touches few
/// cache lines.
class AdjacencyMap {
 public:
  /// A map whose names are hashed with this process's key.
  AdjacencyMap() : key(HashKey::ofThisProcess()) {}
  /// A map whose names are hashed with `key`.
  explicit AdjacencyMap(const HashKey& key) : key(key) {}

  /// The entry of `name`, which is created with an empty list when the name has none.
  VertexId lookup(const VertexName& name);
  /// The same as lookup(name), but first tries `expected` as its id: passes over the vertices in
  /// the order in which they were first named meet the ids in increasing order.
  VertexId lookup(const VertexName& name, VertexId expected);
  /// The id of `name`; gives it no entry.
  VertexId idOf(const VertexName& name) { return idOf(name, hashOf(name)); }
  /// The same, for a name whose hash was given by prefetch().
  VertexId idOf(const VertexName& name, std::uint64_t hash);
  /// Stores the hash of each of `count` names that are about to be looked up in `hashes` and
  /// starts loading their places, so that their cache misses overlap instead of coming one after
  /// the other.
  void prefetch(const VertexName* names, std::size_t count, std::uint64_t* hashes) const;
  /// Gives the known vertex `id` an entry with an empty list when it has none.
  void touch(VertexId id);
  /// Starts loading what the map holds for `id`, which is about to be read or assigned.
  void prefetchEntry(VertexId id) const {
    __builtin_prefetch(&vertices[id]);
    __builtin_prefetch(&tails[id]);
    __builtin_prefetch(&entered[id]);
  }

  /// The number of entries.
  std::size_t size() const { return entryCount; }
  /// The number of names that have ids, entries or not.
  std::size_t nameCount() const { return names.size(); }
  /// Removes every entry and forgets every name.
  void clear();

  /// The name that `id` stands for, valid until the next name gets an id.
  std::string_view nameOf(VertexId id) const {
    const StoredName& stored = names[id];
    if (stored.length != longName) return std::string_view(stored.bytes, stored.length);
    std::uint64_t longIndex;
    std::memcpy(&longIndex, stored.bytes, sizeof longIndex);
    return longNames[longIndex];
  }
  /// Starts loading the name that `id` stands for.
  void prefetchName(VertexId id) const { __builtin_prefetch(&names[id]); }
  /// The number of names in the list of `id`.
  std::size_t degree(VertexId id) const { return tails[id].remaining; }
  /// Whether `name` has an entry; looks nothing up and creates nothing.
  bool hasEntry(const VertexName& name) const;
  /// The names in the list of `name`, in order; empty when it has no entry. Creates nothing.
  std::vector<VertexName> namesIn(const VertexName& name) const;

  /// Calls visit(neighbour) for each name in the list of `id`, in order.
  template <typename Visit>
  void forEachNeighbor(VertexId id, Visit visit) const {
    const Vertex& vertex = vertices[id];
    for (std::uint32_t position = vertex.start; position < vertex.start + vertex.length; ++position) {
      const VertexId name = nameAt(position);
      if ((name & removedMark) == 0) visit(name);
    }
    for (std::uint32_t link = vertex.firstAppended; link != none; link = appended[link].next) visit(appended[link].name);
  }

  /// Makes the `count` ids from `neighbors` on the list of `id`, in place of the list it had.
  void assign(VertexId id, const VertexId* neighbors, std::size_t count);
  /// Makes the named list the list of `name` (a convenience that interns every name).
  void assign(const VertexName& name, const std::vector<VertexName>& neighbors);
  /// Appends `neighbor` to the list of `id`.
  void append(VertexId id, VertexId neighbor);

  /// Indexes the lists as they stand; forEachDistinctNeighbor() reads this index.
  void buildIndex();
  /// Calls visit(neighbour, listsBack) once for every distinct name that the list of `id` held
  /// when the index was built; listsBack tells whether that neighbour's list then held `id`.
  /// Names appended since are not visited.
  template <typename Visit>
  void forEachDistinctNeighbor(VertexId id, Visit visit) const {
    const Vertex& vertex = vertices[id];
    if (vertex.start + vertex.length > index.size()) return;  // assigned after the index was built
    for (std::uint32_t position = vertex.start; position < vertex.start + vertex.length; ++position) {
      if ((index[position].link & lastMark) != 0) {
        visit(index[position].name & ~removedMark, index[position].mate != none);
      }
    }
  }

  /// Frees the index and keeps the lists; the next removal builds it again.
  void releaseIndex();
  /// The last name in the list of `id`, which must not be empty.
  VertexId lastNeighbor(VertexId id);
  /// The walk's step from `u`, whose list must not be empty: removeEdge(u, v) for the last name v
  /// in the list of u. Returns v.
  VertexId stepFrom(VertexId u);
  /// Removes the first occurrence of v from the list of u and the first occurrence of u from the
  /// list of v. Returns whether anything was removed. Gives u and v entries when they have none.
  bool removeEdge(VertexId u, VertexId v);

 private:
  static constexpr std::uint32_t removedMark = 0x80000000u;  // on a list element the search took
  static constexpr std::uint32_t lastMark = 0x80000000u;     // on the link of a name's last occurrence
  static constexpr std::uint32_t none = 0x7fffffffu;

  // Per position of the lists, all positions counted from the start of the array. At a name's
  // last occurrence in a list, `link` holds lastMark and the position of its first remaining
  // occurrence (none when all are gone), and `mate` the position of the last occurrence of this
  // list's owner in that name's list (none when it is not there). At any other occurrence, `link`
  // is the position of the next occurrence of the same name.
  struct IndexSlot {
    VertexId name;  // removedMark set once the search took it
    std::uint32_t link;
    std::uint32_t mate;
  };

  // The list of a vertex is the positions [start, start + length), then its chain in `appended`.
  struct Vertex {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t firstAppended = none;
    std::uint32_t lastAppended = none;
  };
  // What every step of the walk reads of a vertex, kept apart from the rest so that it takes
  // little room in the cache.
  struct Tail {
    std::uint32_t end = 0;        // one past the last position of a name not removed
    std::uint32_t remaining = 0;  // names not removed, appended ones included
  };

  struct AppendedName {
    VertexId name;
    std::uint32_t next;
  };

  // A place of the table of ids. The first bytes of the name are kept in it, so that the names
  // of most graphs are told apart without reading `names`: a lookup then costs one cache miss.
  static constexpr std::size_t keptBytes = 11;
  struct Key {
    char bytes[1 + keptBytes] = {};  // the length of the name (at most 255), then its first bytes
  };
  struct Slot {
    std::uint32_t idPlusOne = 0;  // 0 when the place is free
    Key key;
  };
  static Key keyOf(std::string_view name);
  std::uint64_t hashOf(std::string_view name) const { return hashName(name, key); }

  // A name by id in 16 bytes, so that reading names at random misses the cache as little as it
  // can: up to 15 bytes are kept in place, a longer name in `longNames`.
  // A long name's place in longNames is kept in its first bytes.
  static constexpr unsigned char longName = 0xFF;
  struct StoredName {
    char bytes[15];
    unsigned char length;  // longName for a name kept in longNames
  };
  static StoredName stored(std::string_view name, std::vector<VertexName>& longNames);

  VertexId find(const VertexName& name, std::uint64_t hash) const;
  void growTable();
  // The name at a position of the lists: in `index` while there is one, else in `entries`.
  VertexId nameAt(std::uint32_t position) const { return index.empty() ? entries[position] : index[position].name; }
  LargeArray<IndexSlot> laidOut();
  std::uint32_t lastOccurrence(VertexId u, VertexId v);
  bool removeFirstOccurrence(VertexId owner, std::uint32_t lastPosition);

  LargeArray<StoredName> names;     // by id
  std::vector<VertexName> longNames;
  LargeArray<Slot> table;           // open addressing by the hash of the name, linear probing
  LargeArray<Vertex> vertices;      // by id
  LargeArray<Tail> tails;           // by id
  LargeArray<char> entered;         // by id: whether it has an entry
  LargeArray<VertexId> entries;     // the names of the lists while they are not indexed
  LargeArray<IndexSlot> index;      // the names of the lists and their index; see above
  LargeArray<AppendedName> appended;
  std::size_t entryCount = 0;
  bool indexCurrent = false;
  HashKey key;
};
