// Files and consoles that no careful user would produce: binary and truncated files, odd line
// ends, counts at and beyond the limits, enormous lines, and standard input and output that end
// or fail under the program. Big inputs are made here, in a scratch directory.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "console.h"
#include "expectednarration.h"
#include "testsupport.h"

namespace {

using testsupport::ScratchDirectory;

using namespace expected;

// A file that opens but gives no graph: no line is read, whatever the header shows.
std::string emptyPass(const std::string& file, const std::string& headerCount) {
  return header(headerCount) + report(0, 0, true) + listing({}) + emptyGraph + notFound(file);
}

std::string bytesFrom(int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text.push_back(static_cast<char>(c));
  return text;
}

// Runs the program in `directory` with standard input from the file `input` and standard output
// to the file `output`, and measures the program's own process.
testsupport::MeasuredRun runFromFile(const std::string& directory, const std::string& input, const std::string& output) {
  const int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {};
  const testsupport::MeasuredRun run = testsupport::runOnDescriptor(directory, in, output);
  close(in);
  return run;
}

// The passes of a session: what follows each prompt, up to the next one.
Names passesOf(const std::string& output) {
  Names passes;
  std::size_t at = output.find(prompt);
  while (at != std::string::npos) {
    const std::size_t begin = at + prompt.size();
    at = output.find(prompt, begin);
    passes.push_back(output.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
  }
  return passes;
}

struct HostileFile {
  const char* name;
  std::string file;  // its name in the scratch directory
  std::string content;
  std::string pass;  // the output of its pass, behind the prompt
};

// One session reads every file in turn; a count that cannot be read leaves the header showing
// the previous graph's vertex count, so the order of the rows matters.
TEST(HostileFiles, EachEndsItsPassAsDescribed) {
  const std::string low = bytesFrom(0x80, 0xBF);
  const std::string high = bytesFrom(0xC0, 0xFF);
  const std::string highName = "\xc3\xa9t\xc3\xa9";  // a file name in UTF-8
  const std::vector<HostileFile> files = {
      {"empty file", "empty", "", emptyPass("empty", "0")},
      {"NUL bytes", "nul.bin", std::string(4096, '\0'), emptyPass("nul.bin", "0")},
      {"largest count, then three lines", "largest.txt", "2147483647\nP : Q R\nQ : P R\nR : P Q\n",
       header("2147483647") + block("P", {"Q", "R"}) + block("Q", {"P", "R"}) + block("R", {"P", "Q"}) + block("", {}) +
           report(3, 3, true) + listing({{"P", {"Q", "R"}}, {"Q", {"P", "R"}}, {"R", {"P", "Q"}}}) + opening("P") +
           searchSucceeds + found("largest.txt", {"P", "R", "Q", "P"})},
      {"count one too large shows the previous count", "toolarge.txt", "2147483648\nP : Q\n", emptyPass("toolarge.txt", "3")},
      {"smallest count", "smallest.txt", "-2147483648\nP : Q\n", emptyPass("smallest.txt", "-2147483648")},
      {"plus sign alone", "plus.txt", "+\nP : Q\n", emptyPass("plus.txt", "0")},
      {"minus sign alone", "minus.txt", "-\nP : Q\n", emptyPass("minus.txt", "0")},
      {"hexadecimal count reads as 0", "hex.txt", "0x10\nP : Q\n", emptyPass("hex.txt", "0")},
      {"only carriage returns: one long line", "cr.txt", "2\ra b\rb a\r",
       header("2") + block("a", {"b", "b", "a"}) + report(2, 2, false) + listing({{"a", {"b", "b", "a"}}, {"b", {"a"}}}) +
           opening("a") + firstWalkFails("a") + notFound("cr.txt")},
      {"names of the bytes 0x80 to 0xFF", highName, "2\n" + low + " : " + high + " " + high + "\n" + high + " : " + low + " " + low + "\n",
       header("2") + block(low, {high, high}) + block(high, {low, low}) + report(2, 2, true) +
           listing({{low, {high, high}}, {high, {low, low}}}) + opening(low) + searchSucceeds + found(highName, {low, high, low})},
      {"a line of NUL bytes has no tokens", "nulline.txt", std::string("2\n\0\0\0\nP : Q\n", 13),
       header("2") + block("", {}) + block("P", {"Q"}) + report(1, 2, false) + listing({{"P", {"Q"}}, {"Q", {"P"}}}) +
           opening("P") + firstWalkFails("P") + notFound("nulline.txt")},
      {"a directory", "directory", "", "\nError! Could not open the file:directory\n" + notFound("directory")},
  };

  const ScratchDirectory scratch;
  std::string names;
  for (const HostileFile& file : files) {
    if (file.file == "directory") {
      ASSERT_EQ(mkdir(scratch.file(file.file).c_str(), 0755), 0);
    } else {
      scratch.write(file.file, file.content);
    }
    names += file.file + "\n";
  }
  const testsupport::ProgramRun run = testsupport::runProgram(names, scratch.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  const Names passes = passesOf(run.output);
  ASSERT_EQ(passes.size(), files.size() + 1);
  for (std::size_t k = 0; k < files.size(); ++k) {
    SCOPED_TRACE(files[k].name);
    EXPECT_EQ(passes[k], files[k].pass);
  }
  EXPECT_EQ(passes.back(), "\n");  // the end of the input
}

// A part of the expected output: `text`, `times` times over.
struct Piece {
  std::string text;
  std::size_t times = 1;
};

// Compares a file with the pieces in order, a bounded part at a time, so that an output of
// hundreds of megabytes is never held whole.
void expectFileHolds(const std::string& path, const std::vector<Piece>& pieces) {
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file.is_open());
  std::string expected, actual;
  std::size_t offset = 0;
  for (const Piece& piece : pieces) {
    std::size_t left = piece.times;
    while (left > 0) {
      const std::size_t repeats = std::max<std::size_t>(1, std::min(left, (std::size_t{1} << 20) / (piece.text.size() + 1)));
      expected.clear();
      for (std::size_t k = 0; k < repeats; ++k) expected += piece.text;
      actual.assign(expected.size(), '\0');
      file.read(&actual[0], static_cast<std::streamsize>(actual.size()));
      actual.resize(static_cast<std::size_t>(file.gcount()));
      ASSERT_EQ(actual, expected) << "at byte " << offset;
      offset += expected.size();
      left -= repeats;
    }
  }
  EXPECT_EQ(file.peek(), std::ifstream::traits_type::eof()) << "more output behind byte " << offset;
}

constexpr std::size_t longNameLength = 100'000'000;

// Reads the file long.txt of `before`, a name of longNameLength bytes b, and `after`, and checks
// that the program ends well without holding the line, or copying the name into the narration:
// its token, the graph's two copies and the circuit's, of which the token is gone before the
// circuit is made.
void readWithLongName(const ScratchDirectory& scratch, const std::string& before, const std::string& after) {
  {
    std::ofstream file(scratch.file("long.txt"), std::ios::binary);
    file << before;
    const std::string part(1 << 20, 'b');
    for (std::size_t written = 0; written < longNameLength; written += part.size()) {
      file.write(part.data(), static_cast<std::streamsize>(std::min(part.size(), longNameLength - written)));
    }
    file << after;
  }
  scratch.write("input", "long.txt\n");
  const testsupport::MeasuredRun run = runFromFile(scratch.path, scratch.file("input"), scratch.file("output"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_LT(run.peakKilobytes, static_cast<long>(35 * longNameLength / 10000)) << "peak resident kilobytes";
}

TEST(HostileFiles, LineOf100MegabytesIsReadWithoutManyCopies) {
  const ScratchDirectory scratch;
  readWithLongName(scratch, "1\na : ", "\n");
  const Piece name{"b", longNameLength};
  expectFileHolds(scratch.file("output"),
                  {{prompt + header("1") + "\nEdges incident on vertex a\n(a,"}, name,
                   {")\n" + report(1, 2, false) + "\n" + reportStars + "\nNeighoring vertices of vertex a:\n  "}, name,
                   {"\n" + reportStars + "\nNeighoring vertices of vertex "}, name,
                   {":\n  a\n\n" + opening("a") + firstWalkFails("a") + notFound("long.txt") + prompt + "\n"}});
}

// The same name as the vertex of its line: its edge lines, all of which begin with it, are
// written without a copy of it either.
TEST(HostileFiles, VertexOf100MegabytesIsWrittenWithoutACopy) {
  const ScratchDirectory scratch;
  readWithLongName(scratch, "1\n", " : a\n");
  const Piece name{"b", longNameLength};
  expectFileHolds(scratch.file("output"),
                  {{prompt + header("1") + "\nEdges incident on vertex "}, name, {"\n("}, name,
                   {",a)\n" + report(1, 2, false) + "\n" + reportStars + "\nNeighoring vertices of vertex "}, name,
                   {":\n  a\n" + reportStars + "\nNeighoring vertices of vertex a:\n  "}, name,
                   {"\n\n\nFirst. Let's try to find an exhaustive circuit starting at Vertices[0]="}, name,
                   {"\nas an initial solution circuit.\n\n\nNo exhaustive circuit exists starting at Vertices[0]=."}, name,
                   {"\nThere is no Euler circuit for this graph!\n\n" + notFound("long.txt") + prompt + "\n"}});
}

TEST(HostileFiles, MillionEmptyLinesAreSkipped) {
  const ScratchDirectory scratch;
  std::string content = "2\n";
  content.append(500'000, '\n');
  for (int line = 0; line < 500'000; ++line) content += "\r\n";
  content += "P : Q\r\n";  // then the end of the file, where one line without tokens is read
  scratch.write("blank.txt", content);
  const testsupport::ProgramRun run = testsupport::runProgram("blank.txt\n", scratch.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, prompt + header("2") + block("P", {"Q"}) + block("", {}) + report(1, 2, false) +
                            listing({{"P", {"Q"}}, {"Q", {"P"}}}) + opening("P") + firstWalkFails("P") +
                            notFound("blank.txt") + prompt + "\n");
}

// Random bytes follow no rule that a test could restate, so the program's output through its own
// standard output is held against the dialogue run in memory, and its frame is checked.
TEST(HostileFiles, RandomBytesEndTheirPassNormally) {
  std::mt19937 generator(20240606);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string randomBytes;
  for (int k = 0; k < 1 << 16; ++k) randomBytes.push_back(static_cast<char>(byte(generator)));
  const std::vector<std::pair<const char*, std::string>> files = {
      {"random bytes", randomBytes},
      {"a count, then random bytes", "40\n" + randomBytes},
  };
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    const ScratchDirectory scratch;
    const std::string path = scratch.file("random.bin");
    scratch.write("random.bin", content);
    const testsupport::ProgramRun run = testsupport::runProgram(path + "\n", scratch.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    std::istringstream in(path + "\n");
    std::ostringstream out;
    std::ostringstream errors;
    runDialogue(in, out, errors);
    EXPECT_EQ(run.output, out.str());
    EXPECT_EQ(run.output.rfind(prompt + "\nReading the adjacency information of ", 0), 0u);
    const std::string ending = notFound(path) + prompt + "\n";
    ASSERT_GE(run.output.size(), ending.size());
    EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
  }
}

// Runs `script` with /bin/sh, SIGPIPE at its default whatever the test runner chose for it.
int runShell(const std::string& script) {
  struct sigaction previous {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &standard, &previous);
  const int status = std::system(script.c_str());
  sigaction(SIGPIPE, &previous, nullptr);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

struct OutputFault {
  const char* name;
  std::string setup;     // for the shell, before the pipeline
  std::string pipeline;  // the program's part, with PROGRAM for it; standard input never ends
  int status;            // of the program
  std::string errors;
};

// The program reads an endless supply of names, so only a program that stops on the failed
// output ends; `timeout` only turns a hang into a failure.
TEST(StandardOutput, FailureEndsTheProgramAndIsToldOnce) {
  const std::vector<OutputFault> faults = {
      {"full device", "", "PROGRAM > /dev/full", 1, "eulersolver: cannot write to standard output: No space left on device\n"},
      {"closed", "", "PROGRAM >&-", 1, "eulersolver: cannot write to standard output: Bad file descriptor\n"},
      {"reader leaves, default SIGPIPE", "", "PROGRAM | head -n 5 > /dev/null", 128 + SIGPIPE, ""},
      {"reader leaves, SIGPIPE ignored", "trap '' PIPE; ", "PROGRAM | head -n 5 > /dev/null", 1, ""},
  };
  for (const OutputFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    const ScratchDirectory scratch;
    std::string pipeline = fault.pipeline;
    const std::string program = "{ timeout 60 " + quoted(EULERSOLVER_PROGRAM) + " 2> " + quoted(scratch.file("errors")) +
                                "; echo $? > " + quoted(scratch.file("status")) + "; }";
    pipeline.replace(pipeline.find("PROGRAM"), 7, program);
    const std::string script = fault.setup + "cd " + quoted(testsupport::fixturePath("three_vertices")) + " && yes three_vertices.txt 2> /dev/null | " + pipeline;
    runShell(script);
    EXPECT_EQ(testsupport::readWholeFile(scratch.file("status")), std::to_string(fault.status) + "\n");
    EXPECT_EQ(testsupport::readWholeFile(scratch.file("errors")), fault.errors);
  }
}

TEST(StandardOutput, PipeIntoHeadGetsTheFirstLines) {
  const ScratchDirectory scratch;
  const std::string script = "cd " + quoted(testsupport::fixturePath("three_vertices")) + " && yes three_vertices.txt | " + quoted(EULERSOLVER_PROGRAM) +
                             " 2> " + quoted(scratch.file("errors")) + " | head -n 3 > " + quoted(scratch.file("output"));
  EXPECT_EQ(runShell(script), 0);
  EXPECT_EQ(testsupport::readWholeFile(scratch.file("output")),
            prompt + "\nReading the adjacency information of 3 vertices\n\n");
  EXPECT_EQ(testsupport::readWholeFile(scratch.file("errors")), "");
}

// Output that fails after `room` characters.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::size_t room) : room(room) {}

 protected:
  int_type overflow(int_type c) override {
    const char character = traits_type::to_char_type(c);
    return xsputn(&character, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize count) override {
    const std::size_t taken = std::min(room, static_cast<std::size_t>(count));
    room -= taken;
    return static_cast<std::streamsize>(taken);
  }

 private:
  std::size_t room;
};

TEST(StandardOutput, NoFurtherNameIsReadOnceTheOutputFailed) {
  const std::string first = testsupport::fixturePath("three_vertices/three_vertices.txt");
  const struct {
    const char* name;
    std::size_t room;
    std::string unread;
  } cases[] = {
      {"the first prompt fails", 0, first + "\nsecond\n"},
      // The byte behind a name is read to know that the name has ended.
      {"the first narration fails", prompt.size() + 40, "second\n"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::istringstream in(first + "\nsecond\n");
    FailingBuffer failing(testCase.room);
    std::ostream out(&failing);
    std::ostringstream errors;
    EXPECT_EQ(runDialogue(in, out, errors), DialogueEnd::outputFailed);
    EXPECT_FALSE(out.good());
    std::ostringstream unread;
    unread << in.rdbuf();
    EXPECT_EQ(unread.str(), testCase.unread);
  }
}

struct InputEnd {
  const char* name;
  std::string redirect;
  int status;
  std::string output;
  std::string errors;
};

// Where no name can be read the program writes one line feed and ends successfully; a read that
// fails is no end of the input, and is told.
TEST(StandardInput, EndsTheDialogueOrFailsTruthfully) {
  const std::vector<InputEnd> ends = {
      {"empty", "< /dev/null", 0, prompt + "\n", ""},
      {"closed", "<&-", 2, prompt, "eulersolver: cannot read standard input: Bad file descriptor\n"},
      {"a directory", "< .", 2, prompt, "eulersolver: cannot read standard input: Is a directory\n"},
  };
  for (const InputEnd& end : ends) {
    SCOPED_TRACE(end.name);
    const ScratchDirectory scratch;
    const std::string script = "cd " + quoted(scratch.path) + " && " + quoted(EULERSOLVER_PROGRAM) + " " + end.redirect +
                               " > output 2> errors";
    EXPECT_EQ(runShell(script), end.status);
    EXPECT_EQ(testsupport::readWholeFile(scratch.file("output")), end.output);
    EXPECT_EQ(testsupport::readWholeFile(scratch.file("errors")), end.errors);
  }
}

// A terminal that goes away under the program, as when its window is closed: reads on it end.
TEST(StandardInput, TerminalClosedUnderTheProgram) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int terminalSide = open(ptsname(terminal), O_RDONLY | O_NOCTTY);
  ASSERT_GE(terminalSide, 0);
  const ScratchDirectory scratch;
  const std::string output = scratch.file("output");
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) _exit(127);
    close(terminal);
    dup2(terminalSide, 0);
    dup2(out, 1);
    execl(EULERSOLVER_PROGRAM, EULERSOLVER_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // The program may be waiting for a name already, or not yet have started; either way the
  // terminal is gone when it reads.
  close(terminalSide);
  close(terminal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testsupport::readWholeFile(output), prompt + "\n");
}

}  // namespace
