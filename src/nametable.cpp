#include "nametable.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform.h"
#include "siphash.h"
#include "textbuffer.h"

HashKey HashKey::random() {
  HashKey key;
  std::uint64_t words[2];
  if (platform::randomBytes(words, sizeof words)) {
    key.first = words[0];
    key.second = words[1];
  } else {
    std::random_device device;
    key.first = std::uint64_t{device()} << 32 | device();
    key.second = std::uint64_t{device()} << 32 | device();
  }
  return key;
}

const HashKey& HashKey::ofThisProcess() {
  static const HashKey key = random();
  return key;
}

// Eight bytes at a time, each word mixed in by a multiplication: the last word of a name of eight
// bytes or more overlaps the one before it, a name of four to seven bytes is its first and last
// four, a shorter one its first, middle and last byte. The length is mixed in first, so that no
// two of these readings of different names of different lengths meet by construction. The key
// goes in at the start and before the last mixing. Mixing by multiplication can be defeated
// whatever the key (names can be built to share their hash), which is why a table counts the
// steps its lookups take and turns to SipHash when they are too many.
namespace {

// quickHashName() itself, inline where the table hashes.
[[gnu::always_inline]] inline std::uint64_t quickHash(std::string_view name, const HashKey& key) {
  const char* const bytes = name.data();
  const std::size_t size = name.size();
  std::uint64_t hash = key.first ^ (0x9E3779B97F4A7C15ull * (size + 1));
  const auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  };
  const auto word64 = [](const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  };
  const auto word32 = [](const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return std::uint64_t{word};
  };
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8) mix(word64(bytes + at));
    mix(word64(bytes + size - 8));
  } else if (size >= 4) {
    mix(word32(bytes) << 32 | word32(bytes + size - 4));
  } else if (size > 0) {
    const auto byte = [bytes](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(bytes[at])}; };
    mix(byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1));
  }
  hash ^= key.second;
  hash ^= hash >> 29;
  hash *= 0x94D049BB133111EBull;
  hash ^= hash >> 32;
  return hash;
}

// SipHash-1-3 under the key: what a table turns to when names meet under the quick hash.
[[gnu::always_inline]] inline std::uint64_t strongHash(std::string_view name, const HashKey& key) {
  return sipHash<1, 3>(name, key.first, key.second);
}

// A table places names by their quick hash for as long as its lookups step over no more places
// beyond the first than this many for each name found and for each name added, after the start
// that small tables may need (firstSteps). In a table at most 70% full, random hashes step over
// less than one place on average to find a name, and less than six to add one (two on average
// over a table's growth).
constexpr std::uint64_t stepsToFind = 2;
constexpr std::uint64_t stepsToAdd = 6;

// At most seven tenths of the places in use keeps the probe sequences short.
constexpr std::size_t tenthsInUse = 7;
bool crowded(std::size_t names, std::size_t places) { return 10 * names > tenthsInUse * places; }
// The fewest places that hold `names` without crowding.
std::size_t placesFor(std::size_t names) { return (10 * names + tenthsInUse - 1) / tenthsInUse; }
constexpr std::size_t fewestPlaces = 1024;

// The place of a hash among `places`, by the high bits of their product: the table can have any
// size, so that one sized for a file's names is no larger than they need.
std::size_t placeOf(std::uint64_t hash, std::size_t places) {
  __extension__ using Wide = unsigned __int128;
  return static_cast<std::size_t>((Wide{hash} * places) >> 64);
}

// The place after `place`, the first after the last.
std::size_t nextPlace(std::size_t place, std::size_t places) { return place + 1 == places ? 0 : place + 1; }

}  // namespace

std::uint64_t hashName(std::string_view name, const HashKey& key) { return strongHash(name, key); }

std::uint64_t quickHashName(std::string_view name, const HashKey& key) { return quickHash(name, key); }

namespace {

// The first `count` bytes at `bytes`, at most eight, as the low bytes of a word whose other bytes
// are zero: two loads that may overlap, as for the hash, put together in registers.
std::uint64_t firstBytes(const char* bytes, std::size_t count) {
  const auto word32 = [](const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return std::uint64_t{word};
  };
  if (count >= 4) return word32(bytes) | word32(bytes + count - 4) << 8 * (count - 4);
  if (count == 0) return 0;
  const auto byte = [bytes](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(bytes[at])} << 8 * at; };
  return byte(0) | byte(count / 2) | byte(count - 1);
}

}  // namespace

inline NameTable::Key NameTable::keyOf(std::string_view name) {
  const std::size_t size = name.size();
  const std::uint64_t length = size < 255 ? size : 255;
  Key key;
  key.head = length | firstBytes(name.data(), size < 7 ? size : 7) << 8;
  if (size > 7) key.tail = static_cast<std::uint32_t>(firstBytes(name.data() + 7, size < keptBytes ? size - 7 : 4));
  return key;
}

inline std::uint64_t NameTable::hashOf(std::string_view name) const {
  return bySipHash ? strongHash(name, key) | 1 : quickHash(name, key) & ~std::uint64_t{1};
}

// The place that holds `name`, or the free place where its probe sequence ends; the table must
// have places. Adds the places stepped over beyond the first to `steps`.
inline std::size_t NameTable::placeFor(std::string_view name, std::uint64_t hash, const Key& key,
                                       std::uint64_t& steps) const {
  const std::size_t places = table.size();
  for (std::size_t place = placeOf(hash, places);; place = nextPlace(place, places), ++steps) {
    const Place& candidate = table[place];
    if (candidate.id == freePlace) return place;
    if (candidate.key() == key &&
        (name.size() <= keptBytes || nameOf(candidate.id) == name)) {
      return place;
    }
  }
}

VertexId NameTable::find(std::string_view name, std::uint64_t hash) const {
  if (table.empty()) return freePlace;
  std::uint64_t steps = 0;
  return table[placeFor(name, hash, keyOf(name), steps)].id;
}

bool NameTable::find(std::string_view name, VertexId& id) const {
  const VertexId found = find(name, hashOf(name));
  if (found == freePlace) return false;
  id = found;
  return true;
}

void NameTable::growTable() { rebuildTable(table.empty() ? fewestPlaces : 2 * table.size()); }

void NameTable::reserve(std::size_t count) {
  names.reserve(count);
  const std::size_t places = std::max(fewestPlaces, placesFor(count));
  if (places > table.size()) rebuildTable(places);
}

void NameTable::rebuildTable(std::size_t places) {
  LargeArray<Place> grown(places);
  // By id, so that the names are read in the order in which they lie in memory.
  for (VertexId id = 0; id < names.size(); ++id) {
    std::size_t place = placeOf(hashOf(nameOf(id)), places);
    while (grown[place].id != freePlace) place = nextPlace(place, places);
    grown[place].set(id, keyOf(nameOf(id)));
  }
  table = std::move(grown);
}

// Most names of a graph file are known already: finding one is inline, and a new one is added
// apart (docs/performance.md).
inline VertexId NameTable::findOrAdd(std::string_view name, std::uint64_t hash) {
  if (table.empty()) growTable();
  if ((hash & 1) != bySipHash) hash = hashOf(name);  // made before the table turned to SipHash
  const Key nameKey = keyOf(name);
  const std::size_t place = placeFor(name, hash, nameKey, stepsPast);
  VertexId id = table[place].id;
  if (id != freePlace) {
    stepsAllowed += stepsToFind;
  } else {
    stepsAllowed += stepsToAdd;
    id = add(name, hash, nameKey, place);
  }
  if (stepsPast > stepsAllowed && !bySipHash) placeBySipHash();
  return id;
}

// Names that meet under the quick hash, by chance or by design: from now on every name is placed
// by its SipHash, which no choice of names defeats without the key, however many steps it takes.
void NameTable::placeBySipHash() {
  bySipHash = true;
  rebuildTable(table.size());
}

VertexId NameTable::intern(std::string_view name, std::uint64_t hash) { return findOrAdd(name, hash); }

// A new name takes the free place where the search for it ended, unless the table must grow first.
VertexId NameTable::add(std::string_view name, std::uint64_t hash, const Key& nameKey, std::size_t place) {
  if (crowded(names.size() + 1, table.size())) {
    growTable();
    std::uint64_t steps = 0;
    place = placeFor(name, hash, nameKey, steps);
  }
  const auto id = static_cast<VertexId>(names.size());
  StoredName stored{};
  if (name.size() < longName && name.size() <= sizeof stored.bytes) {
    copyBytes(stored.bytes, name.data(), name.size());
    stored.length = static_cast<unsigned char>(name.size());
  } else {
    const std::uint64_t longIndex = longNames.size();
    longNames.emplace_back(name);
    std::memcpy(stored.bytes, &longIndex, sizeof longIndex);
    stored.length = longName;
  }
  names.push_back(stored);
  table[place].set(id, nameKey);
  return id;
}

// The names of a line lie anywhere in the table: all of them are hashed and their places asked
// for first, so that their cache misses overlap instead of coming one after the other.
void NameTable::internAll(const std::string* batch, std::size_t count, VertexId* ids) {
  constexpr std::size_t chunk = 64;
  std::string_view names[chunk];
  std::uint64_t hashes[chunk];
  for (std::size_t first = 0; first < count; first += chunk) {
    const std::size_t size = count - first < chunk ? count - first : chunk;
    for (std::size_t k = 0; k < size; ++k) names[k] = batch[first + k];
    hashAll(names, size, hashes);
    internAll(names, size, hashes, ids + first);
  }
}

void NameTable::hashAll(const std::string_view* batch, std::size_t count, std::uint64_t* hashes) const {
  if (bySipHash) {
    for (std::size_t k = 0; k < count; ++k) hashes[k] = strongHash(batch[k], key) | 1;
  } else {
    for (std::size_t k = 0; k < count; ++k) hashes[k] = quickHash(batch[k], key) & ~std::uint64_t{1};
  }
  if (table.empty()) return;
  for (std::size_t k = 0; k < count; ++k) __builtin_prefetch(&table[placeOf(hashes[k], table.size())]);
}

void NameTable::internAll(const std::string_view* batch, std::size_t count, const std::uint64_t* hashes, VertexId* ids) {
  for (std::size_t k = 0; k < count; ++k) ids[k] = findOrAdd(batch[k], hashes[k]);
}

// The names lie anywhere in memory: all of them are asked for before the first is read.
void NameTable::namesOf(const VertexId* ids, std::size_t count, std::string_view* namesOfIds) const {
  for (std::size_t k = 0; k < count; ++k) __builtin_prefetch(&names[ids[k]]);
  for (std::size_t k = 0; k < count; ++k) namesOfIds[k] = nameOf(ids[k]);
}

void NameTable::clear() {
  names.clear();
  longNames.clear();
  table.clear();
  bySipHash = false;
  stepsPast = 0;
  stepsAllowed = firstSteps;
}
