/*
 * Runs the built solver as a child process and compares its console output and exit status with
 * expected text. Three tests feed file names through a shell pipeline and read the captured output
 * afterwards. The last one forks by itself and makes a socket the child's standard output, because
 * captured text cannot show where one write ended and the next began.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport.h"

namespace {

using testsupport::runProgram;

TEST(Program, ReportsAMissingFileThenEndsWithTheInput) {
  const testsupport::ProgramRun run = runProgram("missing.txt\n", TEST_DATA_DIR);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "Read a graph from the file:\nError! Could not open the file:missing.txt\n"
            "No Euler circuit found in the graph from the file missing.txt\nRead a graph from the file:\n");
  EXPECT_EQ(run.errors, "");
}

TEST(Program, NarratesAWholeSession) {
  const testsupport::ProgramRun run = runProgram("abcde.txt\n", testsupport::fixturePath("abcde"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, testsupport::readFixture("abcde/session.out"));
}

// The real program, its standard input a pipe, on every example in one session.
TEST(Program, RunsEveryExampleThroughAPipe) {
  std::vector<std::filesystem::path> graphs;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
    // Directory order is unspecified, so the names and the expected text are built from this one
    // list in the same order.
    if (entry.path().extension() == ".txt") graphs.push_back(entry.path());
  }
  std::string names;
  std::string expected;
  const std::string prompt = "Read a graph from the file:";
  for (const std::filesystem::path& graph : graphs) {
    names += graph.filename().string() + "\n";
    const std::string once = testsupport::readFixture(graph.stem().string() + "/session.out");
    // A recorded session ends with the prompt that met the end of input and a newline, 27 + 1
    // bytes. They are cut here because the next session brings its own prompt; the last one is
    // added after the loop.
    expected += once.substr(0, once.size() - prompt.size() - 1);
  }
  expected += prompt + "\n";
  const testsupport::ProgramRun run = testsupport::runProgram(names, EXAMPLES_DIR);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(run.errors, "");
}

// Standard output gets exactly one write() per line, and the prompt one of its own: a socket that
// keeps the bounds of each write shows them.
TEST(Program, WritesEachLineWithOneWrite) {
  const testsupport::ScratchDirectory scratch;
  scratch.write("input", "abcde.txt\nmissing.txt\n");
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(scratch.file("input").c_str(), O_RDONLY);
    if (in < 0 || chdir(testsupport::fixturePath("abcde").c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(ends[0], 1);
    close(ends[1]);
    execl(EULERSOLVER_PROGRAM, EULERSOLVER_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // The parent's copy must go, or recv would never return 0 after the child exits and the loop
  // below would hang.
  close(ends[0]);
  std::vector<std::string> writes;
  std::vector<char> message(1 << 16);
  for (ssize_t size; (size = recv(ends[1], message.data(), message.size(), 0)) > 0;) writes.emplace_back(message.data(), size);
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const std::string prompt = "Read a graph from the file:";
  std::string output;
  for (const std::string& write : writes) {
    output += write;
    if (write == prompt) continue;
    // The first newline must be the last byte: "ab\n" gives 2 == 3 - 1. The newline after a prompt
    // passes only as a write of its own, 0 == 1 - 1.
    EXPECT_EQ(write.find('\n'), write.size() - 1) << write;
  }
  const std::string session = testsupport::readFixture("abcde/session.out");
  EXPECT_EQ(output, session.substr(0, session.size() - prompt.size() - 1) + prompt +
                        "\nError! Could not open the file:missing.txt\n"
                        "No Euler circuit found in the graph from the file missing.txt\n" + prompt + "\n");
  // One prompt for each of the two names, and one that meets the end of input.
  EXPECT_EQ(std::count(writes.begin(), writes.end(), prompt), 3);
}

}  // namespace
