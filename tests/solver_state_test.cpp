/*
 * Checks that a newly made EulerSolver holds no vertices, lists or edges and that making it
 * narrates nothing.
 */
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

}  // namespace
