// Whole sessions compared byte for byte with reviewed expected outputs: every fixture through the
// library's dialogue in memory (the real program through a pipe is in program_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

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

// The session of the case `name` typed in where its graph file is, against its session.out.
void expectSession(const std::string& name) {
  SCOPED_TRACE(name);
  const fs::path graph = testsupport::caseGraph(name);
  const std::string expected = testsupport::readFixture(name + "/session.out");
  EXPECT_EQ(dialogueIn(graph.parent_path().string(), graph.filename().string() + "\n"), expected);
}

// One graph per row of the search's outcomes: no edges, a first walk that does not close, a
// later walk that does not close, edges left after the scan (the example two_triangles.txt too),
// and an Euler circuit. Every case with a graph file and a session of its own is here.
TEST(Sessions, EveryOutcomeOfTheSearch) {
  std::size_t cases = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(TEST_DATA_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!fs::exists(entry.path() / (name + ".txt")) || !fs::exists(entry.path() / "session.out")) continue;
    expectSession(name);
    ++cases;
  }
  EXPECT_GE(cases, 6u);
}

// A missing session.out fails: every example has one.
TEST(Sessions, TheExamplesShippedWithTheProgram) {
  std::size_t examples = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() != ".txt") continue;
    expectSession(entry.path().stem().string());
    ++examples;
  }
  EXPECT_GE(examples, 7u);
}

TEST(Sessions, AFileNamedTwiceGivesTheSameOutcomeTwice) {
  const std::string once = testsupport::readFixture("abcde/session.out");
  const std::string prompt = "Read a graph from the file:";
  const std::string pass = once.substr(0, once.size() - prompt.size() - 1);  // without the last prompt and line feed
  EXPECT_EQ(dialogueIn(testsupport::fixturePath("abcde"), "abcde.txt abcde.txt\n"), pass + pass + prompt + "\n");
}

}  // namespace
