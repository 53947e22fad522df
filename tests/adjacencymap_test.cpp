#include "adjacencymap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ids = std::vector<VertexId>;

Ids listOf(const AdjacencyMap& map, VertexId id) {
  Ids list;
  map.forEachNeighbor(id, [&](VertexId neighbor) { list.push_back(neighbor); });
  return list;
}

using Distinct = std::vector<std::pair<VertexId, bool>>;

// Each distinct name of the list of `id` in `lists`, once, in the order of its last occurrence,
// with whether its own list holds `id`.
Distinct distinctIn(const std::vector<Ids>& lists, VertexId id) {
  Distinct distinct;
  const Ids& list = lists[id];
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (std::find(list.begin() + static_cast<std::ptrdiff_t>(k) + 1, list.end(), list[k]) != list.end()) continue;
    const Ids& back = lists[list[k]];
    distinct.emplace_back(list[k], std::find(back.begin(), back.end(), id) != back.end());
  }
  return distinct;
}

// What listBackFromNeighbors() over the vertices `reached`, in turn, makes of `lists`.
void listBack(std::vector<Ids>& lists, const Ids& reached) {
  const std::vector<Ids> before = lists;
  for (const VertexId id : reached) {
    for (const auto& [neighbor, listsBack] : distinctIn(before, id)) {
      if (!listsBack) lists[neighbor].push_back(id);
    }
  }
}

void listBack(AdjacencyMap& map, const Ids& reached) {
  map.listBackFromNeighbors(
      [&](std::size_t position) { return position < reached.size() ? reached[position] : AdjacencyMap::noVertex; });
}

bool eraseFirst(Ids& list, VertexId name) {
  const auto found = std::find(list.begin(), list.end(), name);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

TEST(AdjacencyMap, LookupInsertsAnEmptyEntryOnce) {
  AdjacencyMap map;
  const VertexId first = map.lookup("a");
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.degree(first), 0u);
  EXPECT_EQ(map.lookup("a"), first);
  EXPECT_EQ(map.size(), 1u);

  // Knowing a name is not the same as giving it an entry.
  const std::string known[] = {"b", "c", "b"};
  VertexId ids[3];
  map.internAll(known, 3, ids);
  EXPECT_EQ(ids[0], ids[2]);
  EXPECT_FALSE(map.hasEntry(ids[0]));
  EXPECT_EQ(map.size(), 1u);
  map.addEntry(ids[0]);
  map.addEntry(ids[0]);
  EXPECT_TRUE(map.hasEntry(ids[0]));
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.lookup("c"), ids[1]);
  EXPECT_EQ(map.size(), 3u);

  map.clear();
  EXPECT_EQ(map.size(), 0u);
  EXPECT_EQ(map.names().size(), 0u);
  EXPECT_EQ(map.lookup("z"), 0u);
}

TEST(AdjacencyMap, NamesAreComparedByteForByte) {
  AdjacencyMap map;
  const std::string names[] = {"a", "A", "a ", "", std::string("\0", 1)};
  for (VertexId id = 0; id < 5; ++id) ASSERT_EQ(map.lookup(names[id]), id);
  EXPECT_EQ(map.size(), 5u);
  // The lookup that guesses the next id still compares the whole name.
  EXPECT_EQ(map.lookup("a"), 0u);
  EXPECT_EQ(map.lookup("a "), 2u);
  EXPECT_EQ(map.lookup("a"), 0u);
  EXPECT_EQ(map.lookup(""), 3u);
  EXPECT_EQ(map.size(), 5u);
}

// A list assigned after the lists were indexed, even when they held no name, is read and
// removed from as assigned.
TEST(AdjacencyMap, AListAssignedAfterIndexingIsReadAsAssigned) {
  AdjacencyMap map;
  const VertexId a = map.lookup("a"), b = map.lookup("b"), c = map.lookup("c");
  map.buildIndex();
  const Ids listOfA = {b, c, b};
  map.assign(a, listOfA.data(), listOfA.size());
  EXPECT_EQ(map.lastNeighbor(a), b);
  EXPECT_TRUE(map.removeEdge(a, b));
  EXPECT_EQ(listOf(map, a), (Ids{c, b}));
  const Ids listOfC = {a, a};
  map.assign(c, listOfC.data(), listOfC.size());
  EXPECT_EQ(listOf(map, a), (Ids{c, b}));
  EXPECT_TRUE(map.removeEdge(c, a));
  EXPECT_EQ(listOf(map, a), Ids{b});
  EXPECT_EQ(listOf(map, c), Ids{a});
  const Ids newList = {c};
  map.assign(a, newList.data(), newList.size());
  EXPECT_EQ(listOf(map, a), Ids{c});
  EXPECT_EQ(map.degree(a), 1u);
  EXPECT_TRUE(map.removeEdge(a, c));
  EXPECT_EQ(listOf(map, c), Ids{});
}

// A list that lists one smaller vertex back and not another, short enough to be looked through
// for its reverse entries, or long enough to have them gathered first.
TEST(AdjacencyMap, AListListsBackOnlyTheNamesItHolds) {
  for (const std::size_t others : {1, 12}) {
    SCOPED_TRACE(others);
    AdjacencyMap map;
    const VertexId a = map.lookup("a"), b = map.lookup("b"), c = map.lookup("c"), d = map.lookup("d");
    Ids listOfC = {a};
    listOfC.insert(listOfC.end(), others, d);
    const Ids listOfAB = {c};
    map.assign(a, listOfAB.data(), listOfAB.size());
    map.assign(b, listOfAB.data(), listOfAB.size());
    map.assign(c, listOfC.data(), listOfC.size());
    listBack(map, Ids{a, b, c, d});
    EXPECT_EQ(listOf(map, a), Ids{c});
    EXPECT_EQ(listOf(map, b), Ids{c});
    listOfC.push_back(b);
    EXPECT_EQ(listOf(map, c), listOfC);
    EXPECT_EQ(listOf(map, d), Ids{c});
  }
}

// Once every list is empty, lists can be assigned and removed from again.
TEST(AdjacencyMap, ListsEmptiedByRemovalCanBeAssignedAgain) {
  AdjacencyMap map;
  const VertexId a = map.lookup("a"), b = map.lookup("b");
  const Ids one = {b};
  map.assign(a, one.data(), one.size());
  listBack(map, Ids{a});
  EXPECT_TRUE(map.removeEdge(a, b));
  EXPECT_EQ(map.degree(a) + map.degree(b), 0u);
  EXPECT_FALSE(map.removeEdge(a, b));
  const Ids loop = {a};
  map.assign(a, loop.data(), loop.size());
  map.assign(b, loop.data(), loop.size());
  EXPECT_EQ(listOf(map, a), Ids{a});
  EXPECT_EQ(map.lastNeighbor(a), a);
  EXPECT_TRUE(map.removeEdge(a, a));
  EXPECT_EQ(listOf(map, a), Ids{});
  EXPECT_EQ(listOf(map, b), Ids{a});
}

// Random lists for `vertexCount` vertices named v0, v1, ..., assigned to `map`: names drawn by
// someVertex(), up to 7 long; in three maps of four, the first and the last list up to 40 long.
template <typename Draw>
std::vector<Ids> assignRandomLists(AdjacencyMap& map, VertexId vertexCount, std::mt19937& random, Draw someVertex) {
  std::vector<Ids> lists(vertexCount);
  for (VertexId id = 0; id < vertexCount; ++id) EXPECT_EQ(map.lookup("v" + std::to_string(id)), id);
  const bool longLists = random() % 4 != 0;
  for (VertexId id = 0; id < vertexCount; ++id) {
    const std::size_t length = random() % (longLists && (id == 0 || id + 1 == vertexCount) ? 40 : 8);
    for (std::size_t k = 0; k < length; ++k) lists[id].push_back(someVertex());
    map.assign(id, lists[id].data(), lists[id].size());
  }
  return lists;
}

// Vertices that the repair reaches, in the order given: some of the `vertexCount`, shuffled.
Ids someReached(VertexId vertexCount, std::mt19937& random) {
  Ids reached;
  for (VertexId id = 0; id < vertexCount; ++id) {
    if (random() % 5 != 0) reached.push_back(id);
  }
  if (random() % 2 == 0) std::shuffle(reached.begin(), reached.end(), random);
  return reached;
}

// Random multigraphs with loops and parallel edges, some listed one way only, some vertices
// of high degree, changed by every operation of the map in turn and compared after each with
// plain lists from which removal erases the first occurrence.
TEST(AdjacencyMap, EveryOperationMatchesPlainLists) {
  std::mt19937 random(20250117);
  for (int graph = 0; graph < 40; ++graph) {
    SCOPED_TRACE(graph);
    const VertexId vertexCount = 2 + random() % (graph < 20 ? 6 : 60);
    AdjacencyMap map;
    const auto someVertex = [&] { return static_cast<VertexId>(random() % (random() % 4 == 0 ? 2 : vertexCount)); };
    std::vector<Ids> lists = assignRandomLists(map, vertexCount, random, someVertex);
    const auto compare = [&] {
      for (VertexId id = 0; id < vertexCount; ++id) {
        ASSERT_EQ(listOf(map, id), lists[id]) << id;
        ASSERT_EQ(map.degree(id), lists[id].size()) << id;
        if (!lists[id].empty()) {
          ASSERT_EQ(map.lastNeighbor(id), lists[id].back()) << id;
        }
      }
    };
    for (int step = 0; step < 800; ++step) {
      const VertexId u = someVertex();
      switch (random() % 16) {
        case 0: {  // the repair's reverse entries, after whatever came before
          const Ids reached = someReached(vertexCount, random);
          listBack(lists, reached);
          listBack(map, reached);
          break;
        }
        case 1: {  // a list read anew
          lists[u].clear();
          for (std::size_t length = random() % 8; length > 0; --length) lists[u].push_back(someVertex());
          map.assign(u, lists[u].data(), lists[u].size());
          break;
        }
        case 2:
          map.buildIndex();
          break;
        case 3:
        case 4: {  // an edge that may be listed on one side, both or neither
          const VertexId v = someVertex();
          bool removed = eraseFirst(lists[u], v);
          removed = eraseFirst(lists[v], u) || removed;
          ASSERT_EQ(map.removeEdge(u, v), removed) << u << ' ' << v;
          break;
        }
        default: {  // the walk's step
          if (lists[u].empty()) break;
          const VertexId v = map.lastNeighbor(u);
          ASSERT_EQ(v, lists[u].back());
          eraseFirst(lists[u], v);
          eraseFirst(lists[v], u);
          ASSERT_TRUE(map.removeEdge(u, v));
          break;
        }
      }
      compare();
    }
  }
}

// The repair's reverse entries, appended by listBackFromNeighbors() for some of the lists in
// turn, then a walk that uses up every edge it can reach and removals of edges listed any way:
// compared after the repair and after each step with plain lists from which removal erases the
// first occurrence.
TEST(AdjacencyMap, ListingBackMatchesPlainLists) {
  std::mt19937 random(20261222);
  for (int graph = 0; graph < 60; ++graph) {
    SCOPED_TRACE(graph);
    const VertexId vertexCount = 2 + random() % (graph < 30 ? 6 : 60);
    AdjacencyMap map;
    const auto someVertex = [&] { return static_cast<VertexId>(random() % (random() % 4 == 0 ? 2 : vertexCount)); };
    std::vector<Ids> lists = assignRandomLists(map, vertexCount, random, someVertex);
    if (random() % 2 == 0) map.buildIndex();
    const Ids reached = someReached(vertexCount, random);
    listBack(lists, reached);
    listBack(map, reached);
    const auto compare = [&] {
      for (VertexId id = 0; id < vertexCount; ++id) {
        ASSERT_EQ(listOf(map, id), lists[id]) << id;
        ASSERT_EQ(map.degree(id), lists[id].size()) << id;
      }
    };
    compare();
    for (int step = 0; step < 300; ++step) {
      const VertexId u = someVertex();
      if (random() % 6 == 0) {
        const VertexId v = someVertex();
        bool removed = eraseFirst(lists[u], v);
        removed = eraseFirst(lists[v], u) || removed;
        ASSERT_EQ(map.removeEdge(u, v), removed) << u << ' ' << v;
      } else if (!lists[u].empty()) {
        const VertexId v = map.lastNeighbor(u);
        ASSERT_EQ(v, lists[u].back());
        eraseFirst(lists[u], v);
        eraseFirst(lists[v], u);
        ASSERT_TRUE(map.removeEdge(u, v));
      }
      compare();
    }
  }
}

}  // namespace
