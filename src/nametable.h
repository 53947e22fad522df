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

/// A small number that stands for one vertex name while the name table knows it.
using VertexId = std::uint32_t;

/// The secret of the name hashes: drawn once per process, so that a file cannot be prepared with
/// names that meet under SipHash.
struct HashKey {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  /// A key drawn from the operating system's randomness.
  static HashKey random();
  /// The key drawn for this process, the same on every call.
  static const HashKey& ofThisProcess();
};

/// The hash of `name` under `key`: SipHash-1-3, which no choice of names defeats without the key.
std::uint64_t hashName(std::string_view name, const HashKey& key);
/// The quick hash of `name` under `key`, by which a name table places names at first: each word
/// mixed in by a multiplication. Fast, but not built against names chosen to meet.
std::uint64_t quickHashName(std::string_view name, const HashKey& key);

/// The names that room is made for in a file that counts `vertices`: a few more, for the names
/// that are no vertex, such as the colon, so that nothing need grow, and be doubled, for them.
inline std::size_t namesForVertices(std::size_t vertices) { return vertices + vertices / 64 + 64; }

/// The names of a graph, each with the id that stands for it: the first name gets 0, every new
/// name the next number. Graphs of millions of names are the common case, so a name costs 16
/// bytes in an array by id (a longer name is kept aside) and one place in a table of ids that is
/// open-addressed by the keyed hash of the name.
///
/// The table places names by their quick hash, and counts the places that its lookups step over
/// beyond the first. Ordinary names step over about one place a lookup; names chosen to meet
/// under the quick hash, whatever its key, step over more, and once the steps pass two for each
/// name found and six for each name added (and a few thousand to start with), the table places
/// every name anew by its SipHash and keeps to that. So no file costs more steps than that under
/// the quick hash, and SipHash's cost is paid only by files made to need it.
class NameTable {
 public:
  /// A table whose names are hashed with this process's key.
  NameTable() : key(HashKey::ofThisProcess()) {}
  /// A table whose names are hashed with `key`.
  explicit NameTable(const HashKey& key) : key(key) {}

  /// The id of `name`; a name that has none gets the next.
  VertexId intern(std::string_view name) { return intern(name, hashOf(name)); }
  /// intern() for each of the `count` names, in order, with their ids stored in `ids`.
  void internAll(const std::string* names, std::size_t count, VertexId* ids);
  /// Stores the hash of each of the `count` names in `hashes` and asks for their places in the
  /// table, so that an internAll() of the same names a little later finds them in the cache.
  void hashAll(const std::string_view* names, std::size_t count, std::uint64_t* hashes) const;
  /// internAll() for names whose hashes hashAll() has stored in `hashes`.
  void internAll(const std::string_view* names, std::size_t count, const std::uint64_t* hashes, VertexId* ids);
  /// Whether `name` has an id; stores it in `id` when it has.
  bool find(std::string_view name, VertexId& id) const;

  /// The name that `id` stands for, valid until the next name gets an id.
  std::string_view nameOf(VertexId id) const {
    const StoredName& stored = names[id];
    if (stored.length != longName) return std::string_view(stored.bytes, stored.length);
    std::uint64_t longIndex;
    std::memcpy(&longIndex, stored.bytes, sizeof longIndex);
    return longNames[longIndex];
  }
  /// The names of the `count` ids, stored in `namesOfIds`, as nameOf() gives them.
  void namesOf(const VertexId* ids, std::size_t count, std::string_view* namesOfIds) const;

  /// The number of names that have ids.
  std::size_t size() const { return names.size(); }
  /// Forgets every name.
  void clear();
  /// Makes room for `count` names in all, so that the table need not grow until then.
  void reserve(std::size_t count);

  /// Whether the table places names by their SipHash, having met names that meet under the quick
  /// hash; until clear().
  bool placesBySipHash() const { return bySipHash; }
  /// The places that lookups have stepped over beyond the first, since clear().
  std::uint64_t stepsPastHome() const { return stepsPast; }

 private:
  // A place of the table of ids. The first bytes of the name are kept in it, so that the names
  // of most graphs are told apart without reading `names`: a lookup then costs one cache miss.
  // The key is the length of the name (at most 255) and its first 11 bytes, as two words.
  static constexpr std::size_t keptBytes = 11;
  struct Key {
    std::uint64_t head = 0;  // the length, then the first seven bytes
    std::uint32_t tail = 0;  // the next four bytes
    bool operator==(const Key& other) const { return head == other.head && tail == other.tail; }
  };
  static constexpr VertexId freePlace = 0xFFFFFFFFu;
  struct Place {
    VertexId id = freePlace;
    std::uint32_t keyTail = 0;
    std::uint64_t keyHead = 0;
    Key key() const { return Key{keyHead, keyTail}; }
    void set(VertexId name, const Key& key) {
      id = name;
      keyTail = key.tail;
      keyHead = key.head;
    }
  };

  // A name by id in 16 bytes, so that reading names at random misses the cache as little as it
  // can: up to 15 bytes are kept in place, a longer name in `longNames`, whose index is then kept
  // in the first bytes.
  static constexpr unsigned char longName = 0xFF;
  struct StoredName {
    char bytes[15];
    unsigned char length;  // longName for a name kept in longNames
  };

  // The hash that places names now. Its lowest bit tells which one made it, so that a hash made
  // before the table turned to SipHash is made again.
  std::uint64_t hashOf(std::string_view name) const;
  static Key keyOf(std::string_view name);
  VertexId intern(std::string_view name, std::uint64_t hash);
  void placeBySipHash();
  VertexId findOrAdd(std::string_view name, std::uint64_t hash);
  VertexId add(std::string_view name, std::uint64_t hash, const Key& nameKey, std::size_t place);
  std::size_t placeFor(std::string_view name, std::uint64_t hash, const Key& key, std::uint64_t& steps) const;
  VertexId find(std::string_view name, std::uint64_t hash) const;
  void growTable();
  void rebuildTable(std::size_t places);

  LargeArray<StoredName> names;  // by id
  std::vector<VertexName> longNames;
  LargeArray<Place> table;  // linear probing
  HashKey key;
  bool bySipHash = false;
  std::uint64_t stepsPast = 0;     // places that lookups stepped over beyond the first
  static constexpr std::uint64_t firstSteps = 4096;
  std::uint64_t stepsAllowed = firstSteps;  // before the table turns to SipHash
};
