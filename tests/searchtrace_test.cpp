// The trace of a search: what verification and findEulerCircuit record walk by walk, and that
// recording it changes nothing of the narration or the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "eulersolver.h"
#include "searchtrace.h"
#include "testsupport.h"

namespace {

using Names = std::vector<VertexName>;
using Outcome = SearchTrace::Outcome;

// The names of the vertices at `positions`.
Names namesAt(const SearchTrace& trace, const std::vector<std::size_t>& positions) {
  Names names;
  // A position outside the list makes `at` throw, so a wrong record fails the test instead of
  // reading past the end.
  for (const std::size_t position : positions) names.push_back(trace.vertices.at(position).name);
  return names;
}

SearchTrace traceOf(const std::string& path) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  SearchTrace trace;
  // Set before the read, since the lines and the repaired lists are recorded while the graph is
  // read.
  solver.setTrace(&trace);
  EXPECT_TRUE(solver.readGraphFile(path)) << path;
  Circuit circuit;
  // The result is not checked here, because some callers pass graphs that have no Euler circuit.
  solver.findEulerCircuit(circuit);
  // This holds for failed searches as well: the trace has to end with the same circuit the caller
  // receives.
  EXPECT_EQ(namesAt(trace, trace.circuit), Names(circuit.begin(), circuit.end()));
  return trace;
}

TEST(SearchTrace, RecordsEveryWalkWithItsStitchPosition) {
  const SearchTrace trace = traceOf(std::string(EXAMPLES_DIR) + "/stitches.txt");
  struct Expected {
    Names vertices;
    std::size_t stitchPosition;
  };
  // A stitch position is an index into the circuit as it stands just before that stitch. After the
  // second walk it is a, c, e, d, c, b, a, so d is at 3; putting in d, i, h, d moves b from 5 to
  // 8.
  const std::vector<Expected> expected = {
      {{"a", "c", "b", "a"}, 0}, {{"c", "e", "d", "c"}, 1}, {{"d", "i", "h", "d"}, 3}, {{"b", "g", "f", "b"}, 8}};
  ASSERT_EQ(trace.walks.size(), expected.size());
  for (std::size_t walk = 0; walk < expected.size(); ++walk) {
    SCOPED_TRACE(walk);
    EXPECT_EQ(namesAt(trace, trace.walks[walk].vertices), expected[walk].vertices);
    EXPECT_TRUE(trace.walks[walk].closed);
    EXPECT_EQ(trace.walks[walk].stitchPosition, expected[walk].stitchPosition);
  }
  EXPECT_EQ(namesAt(trace, trace.circuit), (Names{"a", "c", "e", "d", "i", "h", "d", "c", "b", "g", "f", "b", "a"}));
  EXPECT_EQ(trace.outcome, Outcome::eulerCircuit);
  EXPECT_EQ(trace.edgeCount, 12);
  EXPECT_EQ(trace.edgesLeft, 0);
}

TEST(SearchTrace, RecordsTheListsAfterTheRepairAndWhatItAdded) {
  testsupport::ScratchDirectory scratch;
  // b does not list a back; c has no line of its own.
  scratch.write("graph.txt", "2\na : b c\nb : c\n");
  const SearchTrace trace = traceOf(scratch.file("graph.txt"));
  ASSERT_EQ(trace.vertices.size(), 3u);
  // Neighbours are positions in the vertex list: a is 0, b is 1, c is 2. The repair appends, so b
  // keeps its own 2 and gains 0, while both entries of c are added ones.
  const std::vector<SearchTrace::Vertex> expected = {{"a", {1, 2}, 0}, {"b", {2, 0}, 1}, {"c", {0, 1}, 2}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].name);
    EXPECT_EQ(trace.vertices[k].name, expected[k].name);
    EXPECT_EQ(trace.vertices[k].neighbors, expected[k].neighbors);
    EXPECT_EQ(trace.vertices[k].addedByRepair, expected[k].addedByRepair);
  }
}

// The lines name their vertices by position too, and a line whose first name is no vertex (a
// colon, or nothing where the count promised a line) says so.
TEST(SearchTrace, RecordsEachLineReadByPosition) {
  testsupport::ScratchDirectory scratch;
  scratch.write("graph.txt", "4\n: b\nb : c\nc : b\n");
  const SearchTrace trace = traceOf(scratch.file("graph.txt"));
  ASSERT_EQ(trace.vertices.size(), 2u);
  struct Expected {
    VertexName vertex;
    std::size_t position;
    std::vector<std::size_t> neighbors;
  };
  const std::vector<Expected> expected = {
      {":", SearchTrace::noVertex, {0}}, {"b", 0, {1}}, {"c", 1, {0}}, {"", SearchTrace::noVertex, {}}};
  ASSERT_EQ(trace.linesRead.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(trace.linesRead[k].vertex, expected[k].vertex);
    EXPECT_EQ(trace.linesRead[k].position, expected[k].position);
    EXPECT_EQ(trace.linesRead[k].neighbors, expected[k].neighbors);
  }
}

TEST(SearchTrace, TellsEveryOutcome) {
  struct Row {
    const char* file;
    Outcome outcome;
    std::size_t walks;
    bool lastClosed;
    std::int32_t edgesLeft;
  };
  // A graph without edges ends before any walk. For notConnected the one walk is closed but 3
  // edges remain, whereas the rows with an unclosed walk have none left.
  const Row rows[] = {
      {"empty.txt", Outcome::emptyGraph, 0, false, 0},
      {"no_edges.txt", Outcome::emptyGraph, 0, false, 0},
      {"single_edge.txt", Outcome::firstWalkNotClosed, 1, false, 0},
      {"later_walk_fails.txt", Outcome::laterWalkNotClosed, 2, false, 0},
      {"first_vertex_alone.txt", Outcome::notConnected, 1, true, 3},
      {"two_triangles.txt", Outcome::notConnected, 1, true, 3},
      {"abcde.txt", Outcome::eulerCircuit, 2, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const SearchTrace trace = traceOf(testsupport::caseGraph(std::filesystem::path(row.file).stem().string()));
    EXPECT_EQ(trace.outcome, row.outcome);
    ASSERT_EQ(trace.walks.size(), row.walks);
    // Calling back() on an empty vector is undefined, and the emptyGraph rows record no walk.
    if (row.walks > 0) {
      EXPECT_EQ(trace.walks.back().closed, row.lastClosed);
    }
    EXPECT_EQ(trace.edgesLeft, row.edgesLeft);
  }
}

TEST(SearchTrace, LeavesTheNarrationAsItIs) {
  // Takes every entry of the directory, so a new example is covered without a change here.
  for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ostringstream plain, traced;
    Narration plainNarration(plain), tracedNarration(traced);
    // Each run has its own solver and stream, so the attached trace is the only difference between
    // them.
    EulerSolver plainSolver(plainNarration), tracedSolver(tracedNarration);
    SearchTrace trace;
    tracedSolver.setTrace(&trace);
    Circuit plainCircuit, tracedCircuit;
    // The returned results are compared with each other and not with a fixed value, so examples
    // without a circuit can take part.
    EXPECT_EQ(plainSolver.solveGraphFile(entry.path().string(), plainCircuit),
              tracedSolver.solveGraphFile(entry.path().string(), tracedCircuit));
    EXPECT_EQ(plain.str(), traced.str());
    EXPECT_EQ(Names(plainCircuit.begin(), plainCircuit.end()), Names(tracedCircuit.begin(), tracedCircuit.end()));
  }
}

}  // namespace
