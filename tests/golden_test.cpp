// Whole sessions of the real program, compared byte for byte with reviewed expected outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport.h"

namespace {

namespace fs = std::filesystem;

// The graph files in `graphDirectory`, each run as one session, with the expected output beside
// them or in `expectedDirectory` under the same stem.
void expectSessions(const std::string& graphDirectory, const std::string& expectedDirectory, std::size_t atLeast) {
  std::vector<fs::path> graphs;
  for (const fs::directory_entry& entry : fs::directory_iterator(graphDirectory)) {
    if (entry.path().extension() == ".txt") graphs.push_back(entry.path());
  }
  ASSERT_GE(graphs.size(), atLeast) << graphDirectory;
  for (const fs::path& graph : graphs) {
    SCOPED_TRACE(graph.filename().string());
    const std::string expected =
        testsupport::readWholeFile(expectedDirectory + "/" + graph.stem().string() + ".out");
    const testsupport::ProgramRun run = testsupport::runProgram(graph.filename().string() + "\n", graphDirectory);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected);
  }
}

// One graph per row of the search's outcomes: no edges, a first walk that does not close, a
// later walk that does not close, edges left after the scan, and an Euler circuit.
TEST(Sessions, EveryOutcomeOfTheSearch) {
  expectSessions(testsupport::fixturePath("outcomes"), testsupport::fixturePath("outcomes"), 7);
}

TEST(Sessions, TheExamplesShippedWithTheProgram) {
  expectSessions(EXAMPLES_DIR, testsupport::fixturePath("examples"), 7);
}

TEST(Sessions, AFileNamedTwiceGivesTheSameOutcomeTwice) {
  const testsupport::ProgramRun run = testsupport::runProgram("success.txt success.txt\n", testsupport::fixturePath("outcomes"));
  const std::string once = testsupport::readFixture("outcomes/success.out");
  const std::string prompt = "Read a graph from the file:";
  const std::string pass = once.substr(0, once.size() - prompt.size() - 1);  // without the last prompt and line feed
  EXPECT_EQ(run.output, pass + pass + prompt + "\n");
}

}  // namespace
