#include "adjacencylists.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<VertexId>;

Ids listOf(const AdjacencyLists& lists, VertexId id) {
  Ids list;
  lists.forEachNeighbor(id, [&](VertexId neighbor) { list.push_back(neighbor); });
  return list;
}

TEST(AdjacencyLists, LookupInsertsAnEmptyEntryOnce) {
  VertexNames names;
  AdjacencyLists lists(names);
  const VertexId first = lists.lookup("a");
  EXPECT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists.degree(first), 0u);
  EXPECT_EQ(lists.lookup("a"), first);
  EXPECT_EQ(lists.size(), 1u);

  // Knowing a name is not the same as giving it an entry, and a name known only from lists has
  // an empty list of its own.
  const std::string known[] = {"b", "c", "b"};
  VertexId ids[3];
  lists.internAll(known, 3, ids);
  EXPECT_EQ(ids[0], ids[2]);
  EXPECT_FALSE(lists.hasEntry(ids[0]));
  EXPECT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists.degree(ids[1]), 0u);
  EXPECT_EQ(listOf(lists, ids[1]), Ids{});
  lists.addEntry(ids[0]);
  lists.addEntry(ids[0]);
  EXPECT_TRUE(lists.hasEntry(ids[0]));
  EXPECT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists.lookup("c"), ids[1]);
  EXPECT_EQ(lists.size(), 3u);

  lists.clear();
  names.clear();
  EXPECT_EQ(lists.size(), 0u);
  EXPECT_EQ(lists.names().size(), 0u);
  EXPECT_EQ(lists.lookup("z"), 0u);
}

TEST(AdjacencyLists, NamesAreComparedByteForByte) {
  VertexNames names;
  AdjacencyLists lists(names);
  const std::string spellings[] = {"a", "A", "a ", "", std::string("\0", 1)};
  for (VertexId id = 0; id < 5; ++id) ASSERT_EQ(lists.lookup(spellings[id]), id);
  EXPECT_EQ(lists.size(), 5u);
  // The lookup that guesses the next id still compares the whole name.
  EXPECT_EQ(lists.lookup("a"), 0u);
  EXPECT_EQ(lists.lookup("a "), 2u);
  EXPECT_EQ(lists.lookup("a"), 0u);
  EXPECT_EQ(lists.lookup(""), 3u);
  EXPECT_EQ(lists.size(), 5u);
}

// Lists assigned in any order of ids, some of them again, longer or shorter than before or
// empty, compared after each assignment with plain lists; clear() empties them all.
TEST(AdjacencyLists, AListAssignedAgainReplacesTheOneItHad) {
  std::mt19937 random(20250301);
  VertexNames names;
  AdjacencyLists lists(names);
  constexpr VertexId vertexCount = 30;
  for (VertexId id = 0; id < vertexCount; ++id) ASSERT_EQ(lists.lookup("v" + std::to_string(id)), id);
  std::vector<Ids> expected(vertexCount);
  for (int step = 0; step < 300; ++step) {
    const VertexId id = random() % vertexCount;
    expected[id].clear();
    for (std::size_t length = random() % 12; length > 0; --length) expected[id].push_back(random() % vertexCount);
    lists.assign(id, expected[id].data(), expected[id].size());
    for (VertexId other = 0; other < vertexCount; ++other) {
      ASSERT_EQ(listOf(lists, other), expected[other]) << step << ' ' << other;
      ASSERT_EQ(lists.degree(other), expected[other].size()) << step << ' ' << other;
    }
  }
  lists.clear();
  for (VertexId id = 0; id < vertexCount; ++id) EXPECT_EQ(listOf(lists, id), Ids{}) << id;
  EXPECT_EQ(lists.names().size(), vertexCount);
}

}  // namespace
