/*
 * Checks the search for an Euler circuit from its single steps up to whole runs. The step tests
 * put hand-made lists straight into the solver through load, then call one step: walking until no
 * edge is left at the current vertex, removing an edge, or splicing one circuit into another. The
 * tests of findEulerCircuit run these together, on loaded lists or on graphs generated as text and
 * read by the solver. The walks use up AdjacencyInfo and edgeCount, so each case builds a new
 * solver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "eulersolver.h"
#include "testsupport.h"

namespace {

using Names = std::vector<VertexName>;
using Lists = std::vector<std::pair<std::string, Names>>;

// Sets the state without reading or verifying a graph, so the lists may be one-sided and edgeCount
// is taken as given. The lists as read have to be filled first, because AdjacencyInfo is built
// from them.
void load(EulerSolver& solver, const Names& vertices, const Lists& lists, int edgeCount) {
  solver.Vertices = vertices;
  for (const auto& [name, neighbors] : lists) testsupport::assign(solver.listsAsRead, name, neighbors);
  solver.AdjacencyInfo = WalkableGraph::asRead(solver.listsAsRead);
  solver.vertexCount = static_cast<std::int32_t>(vertices.size());
  solver.edgeCount = edgeCount;
}

struct WalkCase {
  const char* name;
  Lists lists;
  int edgeCount;
  std::string start;
  Circuit circuit;
  // True when the walk ends where it began, which includes a walk of the start vertex alone.
  bool closed;
  Lists after;
  int edgeCountAfter;
};

TEST(FindExhaustiveCircuit, WalksByTheLastEntryAndUsesEdgesUp) {
  // The walk takes the last neighbour, and removal then takes the first entry of that name. In the
  // triangle, a goes to c, c to b and b back to a. In the last row a lists b, c, b: the walk
  // chooses the final b, the first b is removed, and c, b remain.
  const std::vector<WalkCase> cases = {
      {"triangle", {{"a", {"b", "c"}}, {"b", {"a", "c"}}, {"c", {"a", "b"}}}, 3, "a",
       {"a", "c", "b", "a"}, true, {{"a", {}}, {"b", {}}, {"c", {}}}, 0},
      {"single edge", {{"a", {"b"}}, {"b", {"a"}}}, 1, "a", {"a", "b"}, false, {{"a", {}}, {"b", {}}}, 0},
      {"start without edges", {{"a", {}}, {"b", {"c"}}}, 1, "a", {"a"}, true, {{"b", {"c"}}}, 1},
      {"start without an entry", {{"b", {"c"}}}, 1, "z", {"z"}, true, {{"z", {}}}, 1},
      {"parallel edges", {{"a", {"b", "b"}}, {"b", {"a", "a"}}}, 2, "a", {"a", "b", "a"}, true,
       {{"a", {}}, {"b", {}}}, 0},
      {"loop listed twice", {{"a", {"a", "a"}}}, 1, "a", {"a", "a"}, true, {{"a", {}}}, 0},
      {"loop listed once", {{"a", {"a"}}}, 1, "a", {"a", "a"}, true, {{"a", {}}}, 0},
      {"loop then edge", {{"a", {"b", "a", "a"}}, {"b", {"a"}}}, 2, "a", {"a", "a", "b"}, false,
       {{"a", {}}, {"b", {}}}, 0},
      {"neighbour without an entry", {{"a", {"b"}}}, 1, "a", {"a", "b"}, false, {{"a", {}}, {"b", {}}}, 0},
      {"first occurrence goes, the chosen last one stays", {{"a", {"b", "c", "b"}}, {"b", {"a"}}, {"c", {"a"}}}, 2,
       "a", {"a", "b"}, false, {{"a", {"c", "b"}}, {"b", {}}, {"c", {"a"}}}, 1},
  };
  for (const WalkCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::ostringstream narration;
    Narration narrated(narration);
    EulerSolver solver(narrated);
    // No vertices are passed, because the walk needs only the lists, the edge count and the start
    // name.
    load(solver, {}, testCase.lists, testCase.edgeCount);
    Circuit circuit;
    EXPECT_EQ(solver.findExhaustiveCircuit(circuit, testCase.start), testCase.closed);
    EXPECT_EQ(circuit, testCase.circuit);
    for (const auto& [name, neighbors] : testCase.after) {
      // The walk makes an entry for a name that had none, such as the start z or the neighbour b,
      // so presence is checked apart from the contents.
      EXPECT_TRUE(testsupport::hasEntry(solver.AdjacencyInfo, name)) << name;
      EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, name), neighbors) << name;
    }
    EXPECT_EQ(solver.edgeCount, testCase.edgeCountAfter);
    EXPECT_EQ(narration.str(), "");
  }
}

struct RemoveCase {
  const char* name;
  Lists lists;
  std::string u, v;
  Lists after;
  int edgeCountAfter;  // from 5
};

TEST(RemoveEdge, TakesTheFirstOccurrenceOnBothSides) {
  // The count drops by one if either side lists the edge, and stays at 5 if neither does. For a
  // loop both sides are the same list, so one call takes two entries: a, b, a, a becomes b, a, and
  // the count still drops by only one.
  const std::vector<RemoveCase> cases = {
      {"both sides", {{"a", {"c", "b", "d", "b"}}, {"b", {"a", "a"}}}, "a", "b",
       {{"a", {"c", "d", "b"}}, {"b", {"a"}}}, 4},
      {"one side only", {{"a", {"b"}}, {"b", {}}}, "a", "b", {{"a", {}}, {"b", {}}}, 4},
      {"other side only", {{"a", {}}, {"b", {"a"}}}, "a", "b", {{"a", {}}, {"b", {}}}, 4},
      {"neither side", {{"a", {"c"}}}, "a", "b", {{"a", {"c"}}, {"b", {}}}, 5},
      {"loop listed twice goes in one call", {{"a", {"a", "b", "a", "a"}}}, "a", "a", {{"a", {"b", "a"}}}, 4},
  };
  for (const RemoveCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::ostringstream narration;
    Narration narrated(narration);
    EulerSolver solver(narrated);
    load(solver, {}, testCase.lists, 5);
    solver.removeEdge(testCase.u, testCase.v);
    for (const auto& [name, neighbors] : testCase.after) EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, name), neighbors) << name;
    // Holds in the row "neither side" too, where b had no entry before the call.
    EXPECT_TRUE(testsupport::hasEntry(solver.AdjacencyInfo, testCase.v));
    EXPECT_EQ(solver.edgeCount, testCase.edgeCountAfter);
  }
}

TEST(RemoveEdge, KeepsBothOrdersAtAHubOfParallelEdges) {
  // Removals from the front and the middle of one list, mixed with the walk's choice from its end.
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  load(solver, {}, {{"h", {"x", "y", "x", "z", "y", "x"}}, {"x", {"h", "h", "h"}}, {"y", {"h", "h"}}, {"z", {"h"}}}, 6);
  solver.removeEdge("h", "y");
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "h"), (Names{"x", "x", "z", "y", "x"}));
  // Named from the other end: x loses one of its three h entries, and h loses its first x.
  solver.removeEdge("x", "h");
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "h"), (Names{"x", "z", "y", "x"}));
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "x"), (Names{"h", "h"}));
  Circuit circuit;
  // From h the last entry is x, then x leads back to h, whose last entry is now y. There y has no
  // edge left, so the walk ends open after three edges. With the two removals that leaves one of
  // six, h-z.
  EXPECT_FALSE(solver.findExhaustiveCircuit(circuit, "h"));
  EXPECT_EQ(circuit, (Circuit{"h", "x", "h", "y"}));
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "h"), Names{"z"});
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "y"), Names{});
  EXPECT_EQ(solver.edgeCount, 1);
}

struct StitchCase {
  const char* name;
  Circuit oldCircuit, newCircuit, after;
  bool result;
};

TEST(StitchCircuit, SplicesAtTheFirstCommonVertex) {
  // The new circuit is searched from its front for a name the old one holds, and the whole of it
  // replaces the first occurrence of that name. With x, c, b against a, b, c, a the joint is c,
  // although b stands earlier in the old circuit. The new circuit is not rotated to start at the
  // joint. Without a joint the old circuit stays as it was.
  const std::vector<StitchCase> cases = {
      {"joint inside", {"a", "b", "c", "a"}, {"b", "d", "e", "b"}, {"a", "b", "d", "e", "b", "c", "a"}, true},
      {"joint at the first of two occurrences", {"a", "b", "c", "a"}, {"a", "d", "e", "a"},
       {"a", "d", "e", "a", "b", "c", "a"}, true},
      {"one-element new circuit", {"a", "b", "c", "a"}, {"c"}, {"a", "b", "c", "a"}, true},
      {"no common vertex", {"a", "b", "c", "a"}, {"d", "e", "f", "d"}, {"a", "b", "c", "a"}, false},
      {"joint at the last position", {"a", "b", "c"}, {"c", "d", "c"}, {"a", "b", "c", "d", "c"}, true},
      {"later element of the new circuit is the joint", {"a", "b", "c", "a"}, {"x", "c", "x"},
       {"a", "b", "x", "c", "x", "a"}, true},
      {"earliest new element wins over an earlier old position", {"a", "b", "c", "a"}, {"x", "c", "b"},
       {"a", "b", "x", "c", "b", "a"}, true},
      {"empty new circuit", {"a", "b"}, {}, {"a", "b"}, false},
      {"empty old circuit", {}, {"a", "a"}, {}, false},
  };
  for (const StitchCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::ostringstream narration;
    Narration narrated(narration);
    EulerSolver solver(narrated);
    Circuit oldCircuit = testCase.oldCircuit;
    EXPECT_EQ(solver.stitchCircuit(testCase.newCircuit, oldCircuit), testCase.result);
    EXPECT_EQ(oldCircuit, testCase.after);
  }
}

TEST(FindEulerCircuit, NarratesTheWorkedExample) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  // The first walk is a, c, b, a and leaves the triangle c, d, e. The second, c, e, d, c, replaces
  // the c of the first.
  load(solver, {"a", "b", "c", "d", "e"},
       {{"a", {"b", "c"}}, {"b", {"c", "a"}}, {"c", {"d", "e", "b", "a"}}, {"d", {"c", "e"}}, {"e", {"d", "c"}}}, 6);
  Circuit circuit;
  EXPECT_TRUE(solver.findEulerCircuit(circuit));
  EXPECT_EQ(narration.str(), testsupport::readFixture("abcde/search.out"));
  EXPECT_EQ(circuit, (Circuit{"a", "c", "e", "d", "c", "b", "a"}));
  EXPECT_EQ(solver.edgeCount, 0);
  EXPECT_EQ(solver.Vertices, (Names{"a", "b", "c", "d", "e"}));
}

// Every edge of the verified graph is used exactly once, and the walk is closed.
TEST(FindEulerCircuit, FoundCircuitUsesEveryEdgeOnce) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  // A 6 x 5 grid on a torus: every vertex has degree 4, and the search needs several stitches.
  std::ostringstream file;
  file << 30 << "\n";
  // Taking the remainder here lets callers step off the grid: row + 5 is the row above and column
  // + 4 the column to the left, with no negative operand.
  auto name = [](int row, int column) { return "r" + std::to_string(row % 6) + "c" + std::to_string(column % 5); };
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 5; ++column) {
      file << name(row, column) << " : " << name(row + 1, column) << " " << name(row, column + 1) << " "
           << name(row + 5, column) << " " << name(row, column + 4) << "\n";
    }
  }
  std::istringstream graph(file.str());
  solver.readGraph(graph);
  // 30 vertices of degree 4 have 120 list entries, two for each edge; a closed walk over 60 edges
  // names 61 vertices.
  ASSERT_EQ(solver.edgeCount, 60);
  Circuit circuit;
  ASSERT_TRUE(solver.findEulerCircuit(circuit));
  ASSERT_EQ(circuit.size(), 61u);
  EXPECT_EQ(circuit.front(), circuit.back());
  std::multiset<std::pair<std::string, std::string>> used;
  // Ordering the two names gives an edge the same key whichever way it was walked.
  for (std::size_t i = 0; i + 1 < circuit.size(); ++i) used.insert(std::minmax(circuit[i], circuit[i + 1]));
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 5; ++column) {
      // Looking only down and to the right meets each of the 60 edges once. std::minmax returns
      // references to the temporary names, so its result must be used within this expression and
      // not kept in an auto variable.
      EXPECT_EQ(used.count(std::minmax(name(row, column), name(row + 1, column))), 1u);
      EXPECT_EQ(used.count(std::minmax(name(row, column), name(row, column + 1))), 1u);
    }
  }
  EXPECT_NE(narration.str().find("*Let's stitch the new curcit"), std::string::npos);
}

// A long cycle with a triangle at one of its first vertices: the search prints the first walk, of
// more than a thousand vertices, before it stitches the triangle in. Every printed walk numbers
// its vertices from 0 on, past every power of ten.
TEST(FindEulerCircuit, PrintedWalksNumberTheirVerticesInTurn) {
  std::ostringstream file;
  constexpr int cycle = 1205;
  file << cycle + 2 << "\n";
  for (int k = 0; k < cycle; ++k) {
    file << "v" << k << " : ";
    // Listed before the ring neighbours, because the walk takes the last entry: it passes v5
    // towards v6 and leaves the triangle for a second walk.
    if (k == 5) file << "c1 c2 ";
    file << "v" << (k + cycle - 1) % cycle << " v" << (k + 1) % cycle << "\n";
  }
  file << "c1 : v5 c2\nc2 : c1 v5\n";
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  std::istringstream graph(file.str());
  solver.readGraph(graph);
  ASSERT_TRUE(solver.findEulerCircuit());

  std::istringstream lines(narration.str());
  std::size_t expected = 0;
  std::size_t longest = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string start = "  Vertex#";
    if (line.compare(0, start.size(), start) != 0) continue;
    const std::size_t position = std::stoul(line.substr(start.size()));
    // Position 0 starts another printed walk, so the count begins again.
    if (position == 0) expected = 0;
    ASSERT_EQ(position, expected) << line;
    // The length comes from the number itself, so a padded number such as 007 would fail here.
    ASSERT_EQ(line.substr(start.size() + std::to_string(position).size(), 1), "=") << line;
    longest = std::max(longest, ++expected);
  }
  // The first walk goes through all 1205 ring vertices and names v0 again at its end.
  EXPECT_EQ(longest, static_cast<std::size_t>(cycle + 1));
}

}  // namespace
