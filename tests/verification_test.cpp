/*
 * Checks how verifyAdjacency() repairs one-sided lists, counts edges and reports. Each test fills
 * Vertices and listsAsRead by hand instead of reading a file, runs the verification, then looks at
 * the edge count, the narration or the repaired lists in AdjacencyInfo.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "eulersolver.h"
#include "expectednarration.h"
#include "testsupport.h"

namespace {

using Names = std::vector<VertexName>;
// Vertices and lists are kept apart because they need not match: a vertex may have no list, and a
// list may belong to a name such as ":" that is no vertex.
struct Graph {
  Names vertices;
  std::vector<std::pair<std::string, Names>> lists;
};

struct VerificationCase {
  const char* name;
  Graph before;
  int edges;
  bool even;
  std::vector<std::pair<std::string, Names>> listed;  // what the listing shows, in order
};

TEST(VerifyAdjacency, RepairsCountsAndReports) {
  // The edge count is half the list entries, rounded down: in the first case b gains c, which
  // makes 6 entries and 3 edges, while a loop listed once gives 0. Repair asks only whether a name
  // is listed back, not how often, so b b against a single a stays as it is and b keeps an odd
  // degree.
  const std::vector<VerificationCase> cases = {
      {"missing reverse entry is appended",
       {{"a", "b", "c"}, {{"a", {"b", "c"}}, {"b", {"a"}}, {"c", {"a", "b"}}}},
       3, true,
       {{"a", {"b", "c"}}, {"b", {"a", "c"}}, {"c", {"a", "b"}}}},
      {"neighbour without a line gets the vertices that name it, in order",
       {{"a", "b", "x"}, {{"a", {"x"}}, {"b", {"x", "a"}}}},
       3, true,
       {{"a", {"x", "b"}}, {"b", {"x", "a"}}, {"x", {"a", "b"}}}},
      {"repeated names are not balanced",
       {{"a", "b"}, {{"a", {"b", "b"}}, {"b", {"a"}}}},
       1, false,
       {{"a", {"b", "b"}}, {"b", {"a"}}}},
      {"loop listed once", {{"a"}, {{"a", {"a"}}}}, 0, false, {{"a", {"a"}}}},
      {"loop listed twice", {{"a"}, {{"a", {"a", "a"}}}}, 1, true, {{"a", {"a", "a"}}}},
      {"nothing at all", {{}, {}}, 0, true, {}},
      {"reach stops at the number of entries", {{"a", "b"}, {{"a", {}}}}, 0, true, {{"a", {}}}},
      {"an entry outside Vertices raises the reach",
       {{"a", "b"}, {{"a", {}}, {":", {"a"}}}},
       0, true,
       {{"a", {}}, {"b", {}}}},
  };
  for (const VerificationCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::ostringstream narration;
    Narration narrated(narration);
    EulerSolver solver(narrated);
    solver.Vertices = testCase.before.vertices;
    // Gives only `name` an entry; its neighbours get ids. The number of entries decides how many
    // of the Vertices are reached.
    for (const auto& [name, neighbors] : testCase.before.lists) testsupport::assign(solver.listsAsRead, name, neighbors);
    solver.vertexCount = static_cast<std::int32_t>(solver.Vertices.size());
    solver.verifyAdjacency();
    EXPECT_EQ(solver.edgeCount, testCase.edges);
    EXPECT_EQ(narration.str(), expected::report(testCase.edges, solver.vertexCount, testCase.even) + expected::listing(testCase.listed));
  }
}

TEST(VerifyAdjacency, ReachStopsBeforeAVertexWithoutEntry) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  solver.Vertices = {"a", "b"};
  testsupport::assign(solver.listsAsRead, "a", {});
  solver.verifyAdjacency();
  EXPECT_FALSE(testsupport::hasEntry(solver.AdjacencyInfo, "b"));
}

TEST(VerifyAdjacency, RepairsAHubInOnePass) {
  // One vertex with many neighbours that do not list it back.
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  Names leaves;
  for (int i = 0; i < 100000; ++i) leaves.push_back("leaf" + std::to_string(i));
  Names vertices = {"hub"};
  vertices.insert(vertices.end(), leaves.begin(), leaves.end());
  solver.Vertices = vertices;
  testsupport::assign(solver.listsAsRead, "hub", leaves);
  solver.vertexCount = static_cast<std::int32_t>(solver.Vertices.size());
  solver.verifyAdjacency();
  // The hub's 100000 entries and one added to each leaf make 200000, two per edge.
  EXPECT_EQ(solver.edgeCount, 100000);
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "leaf99999"), Names{"hub"});
}

}  // namespace
