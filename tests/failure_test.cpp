// Failures that no graph file foresees: memory that cannot be had, and reads that fail, on a graph
// file or on standard input. Each ends the program with a line on standard error and a status of
// its own, and standard output holds only what a whole read would have written up to there.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include "addresssanitizer.h"
#include "eulersolver.h"
#include "expectednarration.h"
#include "graphreader.h"
#include "input.h"
#include "testsupport.h"

namespace {

using expected::prompt;
using testsupport::ScratchDirectory;

constexpr rlim_t megabytes = 1 << 20;

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The program's session over the names in `input`, run in `scratch`.
struct Session {
  testsupport::MeasuredRun run;
  std::string output;
};
Session runSession(const ScratchDirectory& scratch, const std::string& input, const testsupport::ChildSetup& setup = {}) {
  scratch.write("names", input);
  const int in = open(scratch.file("names").c_str(), O_RDONLY | O_CLOEXEC);
  Session session;
  session.run = testsupport::runOnDescriptor(scratch.path, in, scratch.file("output"), setup);
  close(in);
  session.output = testsupport::readWholeFile(scratch.file("output"));
  return session;
}

testsupport::ChildSetup withAddressSpace(rlim_t bytes) {
  testsupport::ChildSetup setup;
  setup.addressSpace = bytes;
  return setup;
}

// The program with the library that makes its calls fail, told how by `variable`.
testsupport::ChildSetup withFailingCalls(const std::string& variable, const std::string& value) {
  testsupport::ChildSetup setup;
  setup.environment = {{"LD_PRELOAD", FAILING_CALLS}, {variable, value}};
  return setup;
}

// A cycle of `vertices` vertices, listed both ways: about 22 bytes a line.
void writeCycle(const ScratchDirectory& scratch, const std::string& name, int vertices) {
  std::ofstream file(scratch.file(name), std::ios::binary);
  file << vertices << '\n';
  for (int v = 0; v < vertices; ++v) {
    file << 'v' << v << " : v" << (v + 1) % vertices << " v" << (v + vertices - 1) % vertices << '\n';
  }
}

// What a session that failed part way has written: the beginning of the whole session's output,
// up to a line end, and no report of a graph read in part.
void expectCutShort(const std::string& cut, const std::string& whole) {
  EXPECT_LT(cut.size(), whole.size());
  EXPECT_TRUE(startsWith(whole, cut)) << "not a prefix of the whole run's output";
  EXPECT_EQ(cut.back(), '\n');
  EXPECT_EQ(cut.find("has been verified"), std::string::npos);
}

// Tokens of a line behind the 500th are skipped as they are read: a line that carries 80 MB of
// them is read within an address space that could not hold it, and the lines behind it are read.
TEST(MemoryLimit, IgnoredTokensOfALongLineAreNotHeld) {
  if (underAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
  const ScratchDirectory scratch;
  std::string third = "b : a c";
  for (unsigned token = 4; token <= maximumTokensPerLine; ++token) third += " a";
  const std::string before = "4\na : b d\n" + third;
  const std::string after = "\nc : b d\nd : c a\n";
  {
    std::ofstream file(scratch.file("long.txt"), std::ios::binary);
    file << before;
    std::string ignored;
    for (int k = 0; k < 1 << 19; ++k) ignored += " z";
    for (int k = 0; k < 80; ++k) file << ignored;
    file << after;
  }
  scratch.write("short.txt", before + after);
  const Session whole = runSession(scratch, "short.txt\n");
  const Session limited = runSession(scratch, "long.txt\n", withAddressSpace(64 * megabytes));
  EXPECT_EQ(limited.run.status, 0);
  EXPECT_EQ(limited.run.errors, "");
  std::string expectedOutput = whole.output;
  for (std::size_t at = 0; (at = expectedOutput.find("short.txt", at)) != std::string::npos;) {
    expectedOutput.replace(at, 9, "long.txt");
  }
  EXPECT_EQ(limited.output, expectedOutput);
  EXPECT_NE(limited.output.find("Edges incident on vertex d"), std::string::npos);
}

// A graph too big for the memory there is: the program tells it and stops, having written a part
// of what it writes with memory enough, and never the report of a graph read in part.
TEST(MemoryLimit, GraphTooBigEndsWithTheMessage) {
  if (underAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
  const ScratchDirectory scratch;
  writeCycle(scratch, "cycle.txt", 50'000);
  const Session whole = runSession(scratch, "cycle.txt\n");
  ASSERT_EQ(whole.run.status, 0);
  const Session limited = runSession(scratch, "cycle.txt\n", withAddressSpace(12 * megabytes));
  EXPECT_EQ(limited.run.status, 3);
  EXPECT_EQ(limited.run.errors, "eulersolver: out of memory while reading cycle.txt\n");
  expectCutShort(limited.output, whole.output);
}

// The tables are made as big as the count at the head of a file says, but never bigger than the
// file could fill: a count of two thousand million over three lines costs no memory.
TEST(MemoryLimit, ACountBeyondWhatTheFileHoldsCostsNoMemory) {
  if (underAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
  const ScratchDirectory scratch;
  scratch.write("boast.txt", "2000000000\na : b c\nb : a c\nc : a b\n");
  const Session whole = runSession(scratch, "boast.txt\n");
  const Session limited = runSession(scratch, "boast.txt\n", withAddressSpace(12 * megabytes));
  EXPECT_EQ(limited.run.status, 0);
  EXPECT_EQ(limited.run.errors, "");
  EXPECT_EQ(limited.output, whole.output);
  EXPECT_NE(whole.output.find("One Euler circuit found"), std::string::npos);
}

// /proc/self/mem opens, and its first read fails.
TEST(ReadFailure, GraphFileThatCannotBeReadEndsTheProgram) {
  const testsupport::ProgramRun good = testsupport::runProgram("three_vertices/three_vertices.txt\n", TEST_DATA_DIR);
  ASSERT_EQ(good.output.back(), '\n');  // the line feed at the end of the input
  const testsupport::ProgramRun run = testsupport::runProgram("three_vertices/three_vertices.txt\n/proc/self/mem\nabcde/abcde.txt\n", TEST_DATA_DIR);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "eulersolver: cannot read /proc/self/mem: Input/output error\n");
  EXPECT_EQ(run.output, good.output.substr(0, good.output.size() - 1));
}

// The graph file is read 64 KiB at a time; the tenth read fails, as a disk going bad would.
TEST(ReadFailure, ReadThatFailsInTheMiddleOfAGraphFile) {
  const ScratchDirectory scratch;
  writeCycle(scratch, "cycle.txt", 50'000);
  const Session whole = runSession(scratch, "cycle.txt\nthree_vertices.txt\n");
  const Session failed = runSession(scratch, "cycle.txt\nthree_vertices.txt\n",
                                    withFailingCalls("EULERSOLVER_TEST_FAILING_READ", "10"));
  EXPECT_EQ(failed.run.status, 2);
  EXPECT_EQ(failed.run.errors, "eulersolver: cannot read cycle.txt: Input/output error\n");
  expectCutShort(failed.output, whole.output);
}

// Gives the bytes of `content` and then fails, as a disk that goes bad in the middle of a file.
class FailingAfter : public std::streambuf {
 public:
  FailingAfter(const std::string& content, std::size_t goodBytes) : content(content.substr(0, goodBytes)) {}

 protected:
  int_type underflow() override {
    if (given) throw std::ios_base::failure("read error");
    given = true;
    char* const begin = &content[0];
    setg(begin, begin, begin + content.size());
    return content.empty() ? underflow() : traits_type::to_int_type(*begin);
  }

 private:
  std::string content;
  bool given = false;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Wherever the read fails, the narration is a prefix of the whole file's, without the report,
// and tells every adjacency line that was read to its line feed before the failure.
TEST(ReadFailure, FailureInTheMiddleOfAFileLeavesAPrefix) {
  const std::string content = testsupport::readFixture("abcde/abcde.txt");
  std::ostringstream wholeNarration;
  {
    Narration narrated(wholeNarration);
    EulerSolver solver(narrated);
    std::istringstream file(content);
    solver.readGraph(file);
  }
  const std::string whole = wholeNarration.str();
  constexpr std::size_t block = 7;
  for (std::size_t goodBytes = 0; goodBytes < content.size(); ++goodBytes) {
    SCOPED_TRACE("failing after byte " + std::to_string(goodBytes));
    FailingAfter failing(content, goodBytes);
    std::istream file(&failing);
    BufferedInput input(file, block);
    std::ostringstream narration;
    Narration narrated(narration);
    EulerSolver solver(narrated);
    try {
      solver.readGraph(input);
      ADD_FAILURE() << "the failed read passed for the end of the file";
    } catch (const ReadFailure& failure) {
      EXPECT_EQ(failure.error, EIO);
    }
    const std::string told = narration.str();
    EXPECT_TRUE(startsWith(whole, told)) << told;
    EXPECT_EQ(told.find("has been verified"), std::string::npos);
    // The read that meets the failure gives none of the bytes it had: the input has whole blocks.
    const std::string readWhole = content.substr(0, goodBytes / block * block);
    const std::size_t linesReadWhole = occurrences(readWhole.substr(readWhole.find('\n') + 1), "\n");
    EXPECT_EQ(occurrences(told, "Edges incident on vertex"), readWhole.find('\n') == std::string::npos ? 0 : linesReadWhole);
  }
}

// A parent may leave standard input in non-blocking mode: a read that finds the pipe empty then
// fails with EAGAIN, which is no end of the input. Names written slowly, one piece at a time,
// each give their pass.
TEST(StandardInput, NonBlockingPipeFedSlowlyGivesEveryPass) {
  const std::string names = "three_vertices/three_vertices.txt\nabcde/abcde.txt\n";
  const testsupport::ProgramRun atOnce = testsupport::runProgram(names, TEST_DATA_DIR);
  ASSERT_EQ(atOnce.status, 0);
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK), 0);
  const ScratchDirectory scratch;
  testsupport::ChildSetup feeding;
  feeding.whileRunning = [&] {
        close(ends[0]);
        // A program that stopped reading must fail this test, not end it.
        const auto previous = signal(SIGPIPE, SIG_IGN);
        for (const std::string piece : {"three_", "vertices/three_vertices.txt\nabc", "de/abcde.txt", "\n"}) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          if (write(ends[1], piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
        }
        close(ends[1]);
        signal(SIGPIPE, previous);
      };
  const testsupport::MeasuredRun run = testsupport::runOnDescriptor(TEST_DATA_DIR, ends[0], scratch.file("output"), feeding);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(testsupport::readWholeFile(scratch.file("output")), atOnce.output);
}

// A write() that writes nothing, tried again, would most likely write nothing again, without end.
TEST(StandardOutput, WriteThatWritesNothingFails) {
  const ScratchDirectory scratch;
  const Session session = runSession(scratch, "missing.txt\n", withFailingCalls("EULERSOLVER_TEST_EMPTY_WRITES", "1"));
  EXPECT_EQ(session.run.status, 1);
  EXPECT_EQ(session.run.errors, "eulersolver: cannot write to standard output: write() wrote nothing\n");
  EXPECT_EQ(session.output, "");
}

}  // namespace
