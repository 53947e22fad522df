#include "adjacencymap.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>

#include <sys/random.h>

HashKey HashKey::random() {
  HashKey key;
  std::uint64_t words[2];
  if (getrandom(words, sizeof words, 0) == static_cast<ssize_t>(sizeof words)) {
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
// goes in at the start and before the last mixing, so which names share the low bits of their
// hashes, and so a place in the table, cannot be known without it.
std::uint64_t hashName(std::string_view name, const HashKey& key) {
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

AdjacencyMap::StoredName AdjacencyMap::stored(std::string_view name, std::vector<VertexName>& longNames) {
  StoredName storedName{};
  if (name.size() < longName && name.size() <= sizeof storedName.bytes) {
    std::memcpy(storedName.bytes, name.data(), name.size());
    storedName.length = static_cast<unsigned char>(name.size());
  } else {
    const std::uint64_t longIndex = longNames.size();
    longNames.emplace_back(name);
    std::memcpy(storedName.bytes, &longIndex, sizeof longIndex);
    storedName.length = longName;
  }
  return storedName;
}

AdjacencyMap::Key AdjacencyMap::keyOf(std::string_view name) {
  Key key;
  key.bytes[0] = static_cast<char>(name.size() < 255 ? name.size() : 255);
  std::memcpy(key.bytes + 1, name.data(), name.size() < keptBytes ? name.size() : keptBytes);
  return key;
}

VertexId AdjacencyMap::find(const VertexName& name, std::uint64_t hash) const {
  if (table.empty()) return none;
  const std::size_t mask = table.size() - 1;
  const Key key = keyOf(name);
  for (std::size_t place = static_cast<std::size_t>(hash) & mask;; place = (place + 1) & mask) {
    const Slot& slot = table[place];
    if (slot.idPlusOne == 0) return none;
    if (std::memcmp(slot.key.bytes, key.bytes, sizeof key.bytes) == 0 &&
        (name.size() <= keptBytes || nameOf(slot.idPlusOne - 1) == name)) {
      return slot.idPlusOne - 1;
    }
  }
}

void AdjacencyMap::prefetch(const VertexName* batch, std::size_t count, std::uint64_t* hashes) const {
  for (std::size_t k = 0; k < count; ++k) hashes[k] = hashOf(batch[k]);
  if (table.empty()) return;
  const std::size_t mask = table.size() - 1;
  for (std::size_t k = 0; k < count; ++k) __builtin_prefetch(&table[static_cast<std::size_t>(hashes[k]) & mask]);
}

void AdjacencyMap::growTable() {
  LargeArray<Slot> grown(table.empty() ? 1024 : 2 * table.size());
  const std::size_t mask = grown.size() - 1;
  // By id, so that the names are read in the order in which they lie in memory.
  for (VertexId id = 0; id < names.size(); ++id) {
    std::size_t place = static_cast<std::size_t>(hashOf(nameOf(id))) & mask;
    while (grown[place].idPlusOne != 0) place = (place + 1) & mask;
    grown[place].idPlusOne = id + 1;
    grown[place].key = keyOf(nameOf(id));
  }
  table = std::move(grown);
}

VertexId AdjacencyMap::idOf(const VertexName& name, std::uint64_t hash) {
  const VertexId found = find(name, hash);
  if (found != none) return found;
  // At most 70% of the places in use keeps the probe sequences short.
  if (10 * (names.size() + 1) > 7 * table.size()) growTable();
  const auto id = static_cast<VertexId>(names.size());
  names.push_back(stored(name, longNames));
  vertices.emplace_back();
  tails.emplace_back();
  entered.push_back(0);
  const std::size_t mask = table.size() - 1;
  std::size_t place = static_cast<std::size_t>(hash) & mask;
  while (table[place].idPlusOne != 0) place = (place + 1) & mask;
  Slot& slot = table[place];
  slot.idPlusOne = id + 1;
  slot.key = keyOf(name);
  return id;
}

void AdjacencyMap::touch(VertexId id) {
  if (!entered[id]) {
    entered[id] = 1;
    ++entryCount;
  }
}

VertexId AdjacencyMap::lookup(const VertexName& name) {
  const VertexId id = idOf(name);
  touch(id);
  return id;
}

VertexId AdjacencyMap::lookup(const VertexName& name, VertexId expected) {
  if (expected < names.size() && nameOf(expected) == name) {
    touch(expected);
    return expected;
  }
  return lookup(name);
}

void AdjacencyMap::clear() {
  names.clear();
  longNames.clear();
  table.clear();
  vertices.clear();
  tails.clear();
  entered.clear();
  entries.clear();
  index.clear();
  appended.clear();
  entryCount = 0;
  indexCurrent = false;
}

bool AdjacencyMap::hasEntry(const VertexName& name) const {
  const VertexId id = find(name, hashOf(name));
  return id != none && entered[id];
}

std::vector<VertexName> AdjacencyMap::namesIn(const VertexName& name) const {
  std::vector<VertexName> neighborNames;
  const VertexId id = find(name, hashOf(name));
  if (id != none) forEachNeighbor(id, [&](VertexId neighbor) { neighborNames.emplace_back(nameOf(neighbor)); });
  return neighborNames;
}

// A list that is assigned again leaves its old range unused until the next index build.
void AdjacencyMap::assign(VertexId id, const VertexId* neighbors, std::size_t count) {
  releaseIndex();
  touch(id);
  Vertex& vertex = vertices[id];
  vertex.start = static_cast<std::uint32_t>(entries.size());
  vertex.length = static_cast<std::uint32_t>(count);
  tails[id] = Tail{vertex.start + vertex.length, vertex.length};
  vertex.firstAppended = none;
  vertex.lastAppended = none;
  entries.insert(entries.end(), neighbors, neighbors + count);
}

void AdjacencyMap::assign(const VertexName& name, const std::vector<VertexName>& neighbors) {
  const VertexId id = lookup(name);
  std::vector<VertexId> list;
  for (const VertexName& neighbor : neighbors) list.push_back(idOf(neighbor));
  assign(id, list.data(), list.size());
}

void AdjacencyMap::append(VertexId id, VertexId neighbor) {
  Vertex& vertex = vertices[id];
  const auto link = static_cast<std::uint32_t>(appended.size());
  appended.push_back(AppendedName{neighbor, none});
  if (vertex.lastAppended == none) {
    vertex.firstAppended = link;
  } else {
    appended[vertex.lastAppended].next = link;
  }
  vertex.lastAppended = link;
  ++tails[id].remaining;
  indexCurrent = false;
}

// Every list laid out again as the slots of a new index, in the order of ids, with its appended
// names behind it and without the names the search removed; the lists' places are set to match.
LargeArray<AdjacencyMap::IndexSlot> AdjacencyMap::laidOut() {
  std::size_t total = 0;
  for (const Tail& tail : tails) total += tail.remaining;
  LargeArray<IndexSlot> slots;
  slots.reserve(total);
  std::uint32_t start = 0;
  for (VertexId id = 0; id < vertices.size(); ++id) {
    forEachNeighbor(id, [&](VertexId neighbor) { slots.push_back(IndexSlot{neighbor, none, none}); });
    Vertex& vertex = vertices[id];
    vertex.start = start;
    vertex.length = tails[id].remaining;
    vertex.firstAppended = none;
    vertex.lastAppended = none;
    start += vertex.length;
    tails[id].end = start;
  }
  LargeArray<AppendedName>().swap(appended);
  LargeArray<VertexId>().swap(entries);
  return slots;
}

void AdjacencyMap::releaseIndex() {
  if (index.empty()) return;
  entries.resize(index.size());
  for (std::size_t position = 0; position < index.size(); ++position) entries[position] = index[position].name;
  LargeArray<IndexSlot>().swap(index);
  indexCurrent = false;
}

void AdjacencyMap::buildIndex() {
  // The lists are laid out in the order of ids, so that the passes below, which go through the
  // vertices by id, read the index from front to back.
  index = laidOut();
  const std::size_t count = vertices.size();
  // Per name, while one list is scanned: that list, and where the name occurs in it first and last.
  struct Seen {
    VertexId list = none;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
  };
  LargeArray<Seen> seen(count);
  LargeArray<std::uint32_t> bucketStart(count + 1, 0);

  // Occurrences of each name in each list, chained in order; the last one holds the cursor.
  for (VertexId owner = 0; owner < count; ++owner) {
    const Vertex& vertex = vertices[owner];
    const std::uint32_t end = vertex.start + vertex.length;
    for (std::uint32_t position = vertex.start; position < end; ++position) {
      Seen& name = seen[index[position].name];
      if (name.list != owner) {
        name.list = owner;
        name.first = position;
      } else {
        index[name.last].link = position;
      }
      name.last = position;
    }
    for (std::uint32_t position = vertex.start; position < end; ++position) {
      const VertexId name = index[position].name;
      if (seen[name].last == position) {
        index[position].link = lastMark | seen[name].first;
        ++bucketStart[name + 1];
      }
    }
  }

  // Every list's last occurrence of each of its names, grouped by the name it holds.
  struct Holder {
    VertexId owner;
    std::uint32_t position;
  };
  for (std::size_t name = 0; name < count; ++name) bucketStart[name + 1] += bucketStart[name];
  LargeArray<Holder> holders(bucketStart[count]);
  {
    LargeArray<std::uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
    for (VertexId owner = 0; owner < count; ++owner) {
      const Vertex& vertex = vertices[owner];
      for (std::uint32_t position = vertex.start; position < vertex.start + vertex.length; ++position) {
        if ((index[position].link & lastMark) == 0) continue;
        holders[fill[index[position].name]++] = Holder{owner, position};
      }
    }
  }

  // For each list, mark every list that holds its owner, with the place of the owner's last
  // occurrence there; each name of the list then finds its mate among the marks. The marks are
  // few and close together, and the mates are written in list order.
  for (Seen& name : seen) name.list = none;
  for (VertexId owner = 0; owner < count; ++owner) {
    for (std::uint32_t k = bucketStart[owner]; k < bucketStart[owner + 1]; ++k) {
      seen[holders[k].owner].list = owner;
      seen[holders[k].owner].last = holders[k].position;
    }
    const Vertex& vertex = vertices[owner];
    for (std::uint32_t position = vertex.start; position < vertex.start + vertex.length; ++position) {
      if ((index[position].link & lastMark) == 0) continue;
      const Seen& name = seen[index[position].name];
      index[position].mate = name.list == owner ? name.last : none;
    }
  }
  indexCurrent = true;
}

VertexId AdjacencyMap::lastNeighbor(VertexId id) {
  if (!indexCurrent && vertices[id].lastAppended != none) buildIndex();
  Tail& tail = tails[id];
  while ((nameAt(tail.end - 1) & removedMark) != 0) --tail.end;
  return nameAt(tail.end - 1);
}

// The position of the last remaining occurrence of v in the list of u, or none. The walk always
// asks for the name at the end of the list, found at once; any other name is looked for from the end.
std::uint32_t AdjacencyMap::lastOccurrence(VertexId u, VertexId v) {
  if (tails[u].remaining == 0) return none;
  if (lastNeighbor(u) == v) return tails[u].end - 1;
  for (std::uint32_t position = tails[u].end; position-- > vertices[u].start;) {
    if (nameAt(position) == v) return position;
  }
  return none;
}

bool AdjacencyMap::removeFirstOccurrence(VertexId owner, std::uint32_t lastPosition) {
  if (lastPosition == none) return false;
  IndexSlot& cursor = index[lastPosition];
  const std::uint32_t firstRemaining = cursor.link & ~lastMark;
  if (firstRemaining == none) return false;
  const std::uint32_t next = firstRemaining == lastPosition ? none : index[firstRemaining].link;
  cursor.link = lastMark | next;
  index[firstRemaining].name |= removedMark;
  --tails[owner].remaining;
  return true;
}

bool AdjacencyMap::removeEdge(VertexId u, VertexId v) {
  touch(u);
  touch(v);
  if (!indexCurrent) buildIndex();
  const std::uint32_t inListOfU = lastOccurrence(u, v);
  const std::uint32_t inListOfV = inListOfU != none ? index[inListOfU].mate : lastOccurrence(v, u);
  // For a loop both positions are the same one: the first call takes the first occurrence, the
  // second call the next one, if any.
  bool removed = removeFirstOccurrence(u, inListOfU);
  removed = removeFirstOccurrence(v, inListOfV) || removed;
  return removed;
}

VertexId AdjacencyMap::stepFrom(VertexId u) {
  if (!indexCurrent) buildIndex();
  const VertexId v = lastNeighbor(u);
  const std::uint32_t inListOfU = tails[u].end - 1;
  const std::uint32_t inListOfV = index[inListOfU].mate;
  // The next step reads v's tail and the end of v's list, near the mate: ask for both now.
  __builtin_prefetch(&tails[v]);
  if (inListOfV != none) __builtin_prefetch(&index[inListOfV]);
  touch(v);
  removeFirstOccurrence(u, inListOfU);
  removeFirstOccurrence(v, inListOfV);
  return v;
}
