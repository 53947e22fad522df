#include "walkablegraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ids = std::vector<VertexId>;

template <typename Lists>
Ids listOf(const Lists& lists, VertexId id) {
  Ids list;
  lists.forEachNeighbor(id, [&](VertexId neighbor) { list.push_back(neighbor); });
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

// What WalkableGraph::repaired() over the vertices `reached`, in turn, makes of `lists`.
void listBack(std::vector<Ids>& lists, const Ids& reached) {
  const std::vector<Ids> before = lists;
  for (const VertexId id : reached) {
    for (const auto& [neighbor, listsBack] : distinctIn(before, id)) {
      if (!listsBack) lists[neighbor].push_back(id);
    }
  }
}

WalkableGraph repaired(AdjacencyLists& lists, const Ids& reached) {
  return WalkableGraph::repaired(
      lists, [&](std::size_t position) { return position < reached.size() ? reached[position] : WalkableGraph::noVertex; });
}

bool eraseFirst(Ids& list, VertexId name) {
  const auto found = std::find(list.begin(), list.end(), name);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

// A graph made of lists that hold no name at all, some vertices without a list: there is nothing
// to read or remove, and a name met afterwards is a vertex without edges.
TEST(WalkableGraph, AGraphOfNoNamesRemovesNothing) {
  for (const bool repair : {false, true}) {
    SCOPED_TRACE(repair);
    VertexNames names;
    AdjacencyLists lists(names);
    const VertexId a = lists.lookup("a"), b = lists.lookup("b");
    lists.assign(a, nullptr, 0);
    WalkableGraph graph = repair ? repaired(lists, Ids{a, b}) : WalkableGraph::asRead(lists);
    EXPECT_EQ(graph.degree(a) + graph.degree(b), 0u);
    EXPECT_FALSE(graph.removeEdge(a, b));
    EXPECT_FALSE(graph.removeEdge(b, b));
    const VertexId c = graph.lookup("c");
    EXPECT_TRUE(graph.hasEntry(c));
    EXPECT_EQ(graph.degree(c), 0u);
    EXPECT_FALSE(graph.removeEdge(c, a));
    EXPECT_EQ(listOf(graph, a), Ids{});
  }
}

// The graph takes the lists over and leaves them empty, the names and entries kept.
TEST(WalkableGraph, TakesTheListsOver) {
  VertexNames names;
  AdjacencyLists lists(names);
  const VertexId a = lists.lookup("a");
  const std::string known[] = {"b"};
  VertexId b = 0;
  lists.internAll(known, 1, &b);
  const Ids listOfA = {b, b};
  lists.assign(a, listOfA.data(), listOfA.size());
  const WalkableGraph graph = WalkableGraph::asRead(lists);
  EXPECT_EQ(listOf(graph, a), listOfA);
  EXPECT_EQ(listOf(graph, b), Ids{});
  EXPECT_EQ(listOf(lists, a), Ids{});
  EXPECT_EQ(lists.degree(a), 0u);
  EXPECT_TRUE(graph.hasEntry(a));
  EXPECT_FALSE(graph.hasEntry(b));
  EXPECT_EQ(graph.names().nameOf(b), "b");
}

// A list that lists one smaller vertex back and not another, short enough to be looked through
// for its reverse entries, or long enough to have them gathered first.
TEST(WalkableGraph, AListListsBackOnlyTheNamesItHolds) {
  for (const std::size_t others : {1, 12}) {
    SCOPED_TRACE(others);
    VertexNames names;
    AdjacencyLists lists(names);
    const VertexId a = lists.lookup("a"), b = lists.lookup("b"), c = lists.lookup("c"), d = lists.lookup("d");
    Ids listOfC = {a};
    listOfC.insert(listOfC.end(), others, d);
    const Ids listOfAB = {c};
    lists.assign(a, listOfAB.data(), listOfAB.size());
    lists.assign(b, listOfAB.data(), listOfAB.size());
    lists.assign(c, listOfC.data(), listOfC.size());
    const WalkableGraph graph = repaired(lists, Ids{a, b, c, d});
    EXPECT_EQ(listOf(graph, a), Ids{c});
    EXPECT_EQ(listOf(graph, b), Ids{c});
    listOfC.push_back(b);
    EXPECT_EQ(listOf(graph, c), listOfC);
    EXPECT_EQ(listOf(graph, d), Ids{c});
  }
}

// Once removal has emptied every list, the lists read as empty and nothing more is removed.
TEST(WalkableGraph, ListsEmptiedByRemovalStayEmpty) {
  VertexNames names;
  AdjacencyLists lists(names);
  const VertexId a = lists.lookup("a"), b = lists.lookup("b");
  const Ids listOfA = {b, a, a};
  lists.assign(a, listOfA.data(), listOfA.size());
  WalkableGraph graph = repaired(lists, Ids{a});
  EXPECT_EQ(graph.lastNeighbor(a), a);
  EXPECT_TRUE(graph.removeEdge(a, a));
  EXPECT_TRUE(graph.removeEdge(a, b));
  EXPECT_EQ(graph.degree(a) + graph.degree(b), 0u);
  EXPECT_FALSE(graph.removeEdge(a, b));
  EXPECT_FALSE(graph.removeEdge(b, a));
  EXPECT_FALSE(graph.removeEdge(a, a));
  EXPECT_EQ(listOf(graph, a), Ids{});
  EXPECT_EQ(listOf(graph, b), Ids{});
}

// Random lists for `vertexCount` vertices named v0, v1, ..., assigned to `lists`: names drawn by
// someVertex(), up to 7 long; in three graphs of four, the first and the last list up to 40 long.
template <typename Draw>
std::vector<Ids> assignRandomLists(AdjacencyLists& lists, VertexId vertexCount, std::mt19937& random, Draw someVertex) {
  std::vector<Ids> expected(vertexCount);
  for (VertexId id = 0; id < vertexCount; ++id) EXPECT_EQ(lists.lookup("v" + std::to_string(id)), id);
  const bool longLists = random() % 4 != 0;
  for (VertexId id = 0; id < vertexCount; ++id) {
    const std::size_t length = random() % (longLists && (id == 0 || id + 1 == vertexCount) ? 40 : 8);
    for (std::size_t k = 0; k < length; ++k) expected[id].push_back(someVertex());
    lists.assign(id, expected[id].data(), expected[id].size());
  }
  return expected;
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

// Every list of `graph` is its plain list in `expected`: its names, its degree, its last name.
void expectListsAre(const WalkableGraph& graph, const std::vector<Ids>& expected, VertexId vertexCount) {
  for (VertexId id = 0; id < vertexCount; ++id) {
    ASSERT_EQ(listOf(graph, id), expected[id]) << id;
    ASSERT_EQ(graph.degree(id), expected[id].size()) << id;
    if (!expected[id].empty()) {
      ASSERT_EQ(graph.lastNeighbor(id), expected[id].back()) << id;
    }
  }
}

// In `graph` and in its plain lists alike: removes the edge u-v, which may be listed on one side,
// both or neither, or takes the walk's step from u, by the last name of its list.
void removeOrStep(WalkableGraph& graph, std::vector<Ids>& expected, VertexId u, VertexId v, bool removal) {
  if (removal) {
    bool removed = eraseFirst(expected[u], v);
    removed = eraseFirst(expected[v], u) || removed;
    ASSERT_EQ(graph.removeEdge(u, v), removed) << u << ' ' << v;
  } else if (!expected[u].empty()) {
    const VertexId next = graph.lastNeighbor(u);
    ASSERT_EQ(next, expected[u].back());
    eraseFirst(expected[u], next);
    eraseFirst(expected[next], u);
    ASSERT_TRUE(graph.removeEdge(u, next));
  }
}

// Random multigraphs with loops and parallel edges, some listed one way only, some vertices of
// high degree: lists read anew while they are read, then a graph made of them as read or
// repaired, then removals of edges listed any way and the walk's steps, compared after each with
// plain lists from which removal erases the first occurrence.
TEST(WalkableGraph, EveryOperationMatchesPlainLists) {
  std::mt19937 random(20250117);
  for (int graphNumber = 0; graphNumber < 40; ++graphNumber) {
    SCOPED_TRACE(graphNumber);
    const VertexId vertexCount = 2 + random() % (graphNumber < 20 ? 6 : 60);
    VertexNames names;
    AdjacencyLists lists(names);
    const auto someVertex = [&] { return static_cast<VertexId>(random() % (random() % 4 == 0 ? 2 : vertexCount)); };
    std::vector<Ids> expected = assignRandomLists(lists, vertexCount, random, someVertex);
    for (int readAnew = random() % 20; readAnew > 0; --readAnew) {
      const VertexId u = someVertex();
      expected[u].clear();
      for (std::size_t length = random() % 8; length > 0; --length) expected[u].push_back(someVertex());
      lists.assign(u, expected[u].data(), expected[u].size());
      ASSERT_EQ(listOf(lists, u), expected[u]) << u;
    }
    const bool repair = random() % 2 == 0;
    const Ids reached = someReached(vertexCount, random);
    if (repair) listBack(expected, reached);
    WalkableGraph graph = repair ? repaired(lists, reached) : WalkableGraph::asRead(lists);
    ASSERT_NO_FATAL_FAILURE(expectListsAre(graph, expected, vertexCount));
    for (int step = 0; step < 800; ++step) {
      const VertexId u = someVertex();
      const bool removal = random() % 8 < 2;
      ASSERT_NO_FATAL_FAILURE(removeOrStep(graph, expected, u, removal ? someVertex() : u, removal));
      ASSERT_NO_FATAL_FAILURE(expectListsAre(graph, expected, vertexCount));
    }
  }
}

// The repair's reverse entries, appended for some of the lists in turn, then a walk that uses up
// every edge it can reach and removals of edges listed any way: compared after the repair and
// after each step with plain lists from which removal erases the first occurrence.
TEST(WalkableGraph, ListingBackMatchesPlainLists) {
  std::mt19937 random(20261222);
  for (int graphNumber = 0; graphNumber < 60; ++graphNumber) {
    SCOPED_TRACE(graphNumber);
    const VertexId vertexCount = 2 + random() % (graphNumber < 30 ? 6 : 60);
    VertexNames names;
    AdjacencyLists lists(names);
    const auto someVertex = [&] { return static_cast<VertexId>(random() % (random() % 4 == 0 ? 2 : vertexCount)); };
    std::vector<Ids> expected = assignRandomLists(lists, vertexCount, random, someVertex);
    const Ids reached = someReached(vertexCount, random);
    listBack(expected, reached);
    WalkableGraph graph = repaired(lists, reached);
    ASSERT_NO_FATAL_FAILURE(expectListsAre(graph, expected, vertexCount));
    for (int step = 0; step < 300; ++step) {
      const VertexId u = someVertex();
      const bool removal = random() % 6 == 0;
      ASSERT_NO_FATAL_FAILURE(removeOrStep(graph, expected, u, removal ? someVertex() : u, removal));
      ASSERT_NO_FATAL_FAILURE(expectListsAre(graph, expected, vertexCount));
    }
  }
}

}  // namespace
