#include <gtest/gtest.h>

#include <sstream>

#include "eulersolver.h"

namespace {

TEST(EulerSolver, StartsEmpty) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  EXPECT_TRUE(solver.Vertices.empty());
  EXPECT_EQ(solver.AdjacencyInfo.size(), 0u);
  EXPECT_EQ(solver.vertexCount, 0);
  EXPECT_EQ(solver.edgeCount, 0);
  EXPECT_EQ(narration.str(), "");
}

TEST(AdjacencyInfo, LookupInsertsAnEmptyEntryOnce) {
  AdjacencyMap map;
  const VertexId first = map.lookup("a");
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.degree(first), 0u);
  EXPECT_EQ(map.lookup("a"), first);
  EXPECT_EQ(map.size(), 1u);

  // Knowing a name is not the same as giving it an entry.
  const VertexId known = map.idOf("b");
  EXPECT_FALSE(map.hasEntry("b"));
  EXPECT_EQ(map.size(), 1u);
  map.touch(known);
  EXPECT_TRUE(map.hasEntry("b"));
  EXPECT_EQ(map.size(), 2u);

  map.clear();
  EXPECT_EQ(map.size(), 0u);
  EXPECT_FALSE(map.hasEntry("a"));
}

TEST(AdjacencyInfo, NamesAreComparedByteForByte) {
  AdjacencyMap map;
  EXPECT_NE(map.lookup("a"), map.lookup("A"));
  EXPECT_NE(map.lookup("a"), map.lookup("a "));
  EXPECT_NE(map.lookup(""), map.lookup(std::string("\0", 1)));
  EXPECT_EQ(map.size(), 5u);
}

}  // namespace
