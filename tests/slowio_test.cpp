// Graph files and standard outputs that are slower than the program: a pipe whose writer waits to
// see each line echoed before it sends the next, and a non-blocking pipe that is read slowly. The
// program runs for real, its standard input and output pipes of the test's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "testsupport.h"

namespace {

using testsupport::ScratchDirectory;

// The program started in `directory`, with pipes for its standard input and output.
class RunningProgram {
 public:
  RunningProgram(const std::string& directory, bool nonBlockingOutput) {
    int toProgram[2];
    int fromProgram[2];
    if (pipe(toProgram) != 0 || pipe(fromProgram) != 0) return;
    if (nonBlockingOutput) fcntl(fromProgram[1], F_SETFL, fcntl(fromProgram[1], F_GETFL) | O_NONBLOCK);
    pid = fork();
    if (pid == 0) {
      dup2(toProgram[0], 0);
      dup2(fromProgram[1], 1);
      for (const int end : {toProgram[0], toProgram[1], fromProgram[0], fromProgram[1]}) close(end);
      if (chdir(directory.c_str()) != 0) _exit(127);
      execl(EULERSOLVER_PROGRAM, EULERSOLVER_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toProgram[0]);
    close(fromProgram[1]);
    input = toProgram[1];
    output = fromProgram[0];
  }
  ~RunningProgram() {
    closeInput();
    if (output >= 0) close(output);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  void send(const std::string& text) const { ASSERT_EQ(write(input, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
  void closeInput() {
    if (input >= 0) close(input);
    input = -1;
  }
  // Reads what the program writes until `text` has come, the output has ended, or 30 seconds
  // have passed: whether it came is left to the caller to judge.
  const std::string& readUntil(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (received.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{output, POLLIN, 0};
      if (poll(&readable, 1, 100) <= 0) continue;
      char bytes[4096];
      const ssize_t count = read(output, bytes, sizeof bytes);
      if (count <= 0) break;
      received.append(bytes, static_cast<std::size_t>(count));
    }
    return received;
  }
  // Reads the whole output, then waits for the program to end; its exit status.
  int finish() {
    readUntil(std::string(1, '\0'));  // never written: read to the end
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& all() const { return received; }

 private:
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  std::string received;
};

const std::string lines[] = {"3\na : b c\n", "b : a c\n", "c : a b\n"};

// The whole output of a session on the graph above as a regular file: what a slow source of the
// same bytes must give as well.
std::string outputFromRegularFile() {
  const ScratchDirectory scratch;
  scratch.write("graph", lines[0] + lines[1] + lines[2]);
  return testsupport::runProgram("graph\n", scratch.path).output;
}

// The writer sends a line, then waits until the program has echoed the last edge of it: a program
// that held the echo back until more was read would wait for ever.
TEST(SlowGraphFile, APipeWhoseWriterWaitsForEachEchoIsReadThrough) {
  const ScratchDirectory scratch;
  const std::string fifo = scratch.file("graph");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  RunningProgram program(scratch.path, false);
  program.send("graph\n");
  const int writer = open(fifo.c_str(), O_WRONLY);  // once the program has opened it
  ASSERT_GE(writer, 0);
  const std::string echoes[] = {"(a,c)\n", "(b,c)\n"};
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(write(writer, lines[k].data(), lines[k].size()), static_cast<ssize_t>(lines[k].size()));
    ASSERT_NE(program.readUntil(echoes[k]).find(echoes[k]), std::string::npos) << "the program stalled:\n" << program.all();
  }
  ASSERT_EQ(write(writer, lines[2].data(), lines[2].size()), static_cast<ssize_t>(lines[2].size()));
  close(writer);
  program.closeInput();
  EXPECT_EQ(program.finish(), 0);
  EXPECT_EQ(program.all(), outputFromRegularFile());
}

// A standard output left non-blocking, as a parent may leave it, fills up while nobody reads: the
// program waits until it takes bytes again, and loses none.
TEST(SlowStandardOutput, ANonBlockingPipeReadSlowlyGetsTheWholeOutput) {
  const ScratchDirectory scratch;
  scratch.write("graph", lines[0] + lines[1] + lines[2]);
  std::string names;
  for (int k = 0; k < 200; ++k) names += "graph\n";  // some 200 KB of narration
  RunningProgram program(scratch.path, true);
  program.send(names);
  program.closeInput();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the pipe fills meanwhile
  EXPECT_EQ(program.finish(), 0);
  // A session of one name is its pass, then the last prompt and a line feed.
  const std::string end = "Read a graph from the file:\n";
  const std::string once = outputFromRegularFile();
  ASSERT_GT(once.size(), end.size());
  const std::string pass = once.substr(0, once.size() - end.size());
  std::string expected;
  for (int k = 0; k < 200; ++k) expected += pass;
  EXPECT_GT(expected.size(), 100'000u);
  // Both are long: their sizes tell how much was lost, and only then are the bytes compared.
  ASSERT_EQ(program.all().size(), expected.size() + end.size());
  EXPECT_TRUE(program.all() == expected + end);
}

}  // namespace
