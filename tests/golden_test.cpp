// Whole sessions compared byte for byte with reviewed expected outputs: every fixture through the
// library's dialogue in memory (the real program through a pipe is in program_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "testsupport.h"

namespace {

namespace fs = std::filesystem;

// The dialogue in `directory`, as the program runs there, with `input` typed in.
std::string dialogueIn(const std::string& directory, const std::string& input) {
  const fs::path before = fs::current_path();
  fs::current_path(directory);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream errors;
  const DialogueEnd end = runDialogue(in, out, errors);
  fs::current_path(before);
  EXPECT_EQ(end, DialogueEnd::inputEnded);
  EXPECT_EQ(errors.str(), "");
  return out.str();
}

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
    EXPECT_EQ(dialogueIn(graphDirectory, graph.filename().string() + "\n"), expected);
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
  const std::string once = testsupport::readFixture("outcomes/success.out");
  const std::string prompt = "Read a graph from the file:";
  const std::string pass = once.substr(0, once.size() - prompt.size() - 1);  // without the last prompt and line feed
  EXPECT_EQ(dialogueIn(testsupport::fixturePath("outcomes"), "success.txt success.txt\n"), pass + pass + prompt + "\n");
}

}  // namespace
