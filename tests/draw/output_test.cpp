// eulerdraw's output and Graphviz's failures, through the real program: -o replaces a file whole
// or leaves it as it was, and never the graph file; a layout that crashes or runs out of time
// ends in a message; a bitmap too large is scaled down to fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "addresssanitizer.h"
#include "graphviz.h"
#include "../testsupport.h"
#include "drawrun.h"

namespace {

namespace fs = std::filesystem;

using DrawRun = drawrun::Run;

// The files in `directory` that eulerdraw may have left, beside those a test made.
std::vector<std::string> leftOver(const testsupport::ScratchDirectory& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory.path)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 can match only at the start, so this tests for a prefix; the captured
    // stdout and stderr files do not have it and are not reported.
    if (name.rfind(".eulerdraw-", 0) == 0) names.push_back(name);
  }
  return names;
}

// Makes the text of a graph file whose vertices form one cycle, each listed with its two
// neighbours: ring(3, "") gives "3", "v0 : v2 v1", "v1 : v0 v2", "v2 : v1 v0". A long nameTail
// makes the labels wide without adding vertices.
std::string ring(int vertices, const std::string& nameTail) {
  std::string file = std::to_string(vertices) + "\n";
  // Adding `vertices` before the remainder keeps v - 1 from going negative at v = 0: with 3
  // vertices, -1 becomes 2.
  const auto name = [&](int v) { return "v" + std::to_string((v + vertices) % vertices) + nameTail; };
  for (int v = 0; v < vertices; ++v) file += name(v) + " : " + name(v - 1) + " " + name(v + 1) + "\n";
  return file;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave only the helper and the test would go on.
#define REQUIRE_GRAPHVIZ() \
  if (!canRender()) GTEST_SKIP() << "built without Graphviz"

TEST(DrawOutput, NoFileThatIsReadIsTheOutputThroughAnyName) {
  const testsupport::ScratchDirectory directory;
  const std::string graph = testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/triangle.txt");
  const std::string positions = "A 0 0\nB 1 0\n";
  directory.write("g.txt", graph);
  directory.write("h.pos", positions);
  ASSERT_EQ(symlink("g.txt", directory.file("symlink.txt").c_str()), 0);
  ASSERT_EQ(link(directory.file("g.txt").c_str(), directory.file("hardlink.txt").c_str()), 0);
  ASSERT_EQ(symlink("h.pos", directory.file("positions-link").c_str()), 0);
  ASSERT_EQ(link(directory.file("h.pos").c_str(), directory.file("positions-hardlink").c_str()), 0);
  const std::vector<std::vector<std::string>> runs = {
      {"g.txt", "-o", "g.txt"},
      {"-T", "svg", "g.txt", "-o", "./g.txt"},
      {"g.txt", "-o", "symlink.txt"},
      {"symlink.txt", "-o", "hardlink.txt"},
      {"g.txt", "-o", directory.file("g.txt")},
      {"-T", "dot", "-p", "h.pos", "g.txt", "-o", "h.pos"},
      {"--positions=h.pos", "g.txt", "-o", "positions-link"},
      {"-p", "positions-link", "g.txt", "-o", "positions-hardlink"},
      {"-p", "h.pos", "g.txt", "-o", directory.file("h.pos")},
      {"-T", "svg", "g.txt", "--save-positions", "hardlink.txt"},
      {"-T", "png", "-p", "h.pos", "g.txt", "--save-positions", "positions-link"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments.back());
    const DrawRun run = drawrun::run(directory, arguments);
    EXPECT_EQ(run.status, 2);
    const bool ofPositions = arguments.back().find("pos") != std::string::npos;
    const std::string option = arguments[arguments.size() - 2];
    EXPECT_NE(run.errors.find("eulerdraw: " + option + " " + arguments.back() + " is the " +
                              (ofPositions ? "positions file " : "graph file ")),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(testsupport::readWholeFile(directory.file("g.txt")), graph);
    EXPECT_EQ(testsupport::readWholeFile(directory.file("h.pos")), positions);
  }
  EXPECT_TRUE(fs::is_symlink(directory.file("symlink.txt")));
  EXPECT_TRUE(fs::is_symlink(directory.file("positions-link")));
  EXPECT_EQ(leftOver(directory), std::vector<std::string>());
}

// The peak resident memory of eulersolver reading the graph file `name` of `directory`, in kilobytes.
long eulersolverPeakKilobytes(const testsupport::ScratchDirectory& directory, const std::string& name) {
  directory.write("names", name + "\n");
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(directory.file("names").c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || chdir(directory.path.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    execl(EULERSOLVER_PROGRAM, EULERSOLVER_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return usage.ru_maxrss;
}

// A circuit through a vertex with a long name is held by the positions of its vertices: the name
// is not copied at every step. The hub of 512 KB is named once in the file, and the circuit passes
// it 249 times.
TEST(DrawOutput, TheMemoryFollowsTheFileNotTheCircuitTimesItsNames) {
  const testsupport::ScratchDirectory directory;
  std::string graph = "250\n" + std::string(512 * 1024, 'h') + " :";
  for (int k = 0; k < 249; ++k) graph += " a" + std::to_string(k) + " b" + std::to_string(k);
  graph += "\n";
  for (int k = 0; k < 249; ++k) graph += "a" + std::to_string(k) + " : b" + std::to_string(k) + "\n";
  directory.write("hub.txt", graph);
  const long solver = eulersolverPeakKilobytes(directory, "hub.txt");
  const DrawRun drawn = drawrun::run(directory, {"-T", "dot", "-o", "hub.dot", "hub.txt"});
  ASSERT_EQ(drawn.status, 0) << drawn.errors;
  EXPECT_NE(testsupport::readWholeFile(directory.file("hub.dot")).find("Euler circuit of hub.txt: 747 edges"), std::string::npos);
  EXPECT_LE(drawn.peakKilobytes, 3 * solver) << "eulersolver's peak: " << solver << " KB";
}

// Memory that runs out ends eulerdraw with eulersolver's status for it, 3; a page whose narration
// passes its limit is refused once the limit is reached, without reading the rest of the file,
// even of a pipe that does not end.
TEST(DrawOutput, MemoryAndTheNarrationsLimitEndTheRunAtOnce) {
  const testsupport::ScratchDirectory directory;
  if (!underAddressSanitizer) {
    std::string cycle = "200000\n";
    for (int v = 0; v < 200000; ++v) cycle += "v" + std::to_string(v) + " : v" + std::to_string((v + 1) % 200000) + "\n";
    directory.write("cycle.txt", cycle);
    const DrawRun limited = drawrun::run(directory, {"-T", "dot", "cycle.txt"}, [] {
      const rlimit memory{100 << 20, 100 << 20};
      setrlimit(RLIMIT_AS, &memory);
    });
    EXPECT_EQ(limited.status, 3);
    EXPECT_EQ(limited.errors, "eulerdraw: out of memory\n");
  }
  if (!canRender()) return;
  const DrawRun endless = drawrun::run(directory, {"-T", "html", "/dev/stdin"}, [] {
    alarm(120);  // ends a run that reads on, with SIGALRM
    int lines[2];
    if (pipe(lines) != 0) _exit(127);
    if (fork() == 0) {
      std::signal(SIGPIPE, SIG_DFL);
      close(lines[0]);
      const std::string block = [] {
        std::string text;
        for (int k = 0; k < 1000; ++k) text += "a : b\n";
        return text;
      }();
      if (write(lines[1], "2000000000\n", 11) != 11) _exit(0);
      while (write(lines[1], block.data(), block.size()) > 0) {
      }
      _exit(0);
    }
    dup2(lines[0], 0);
    close(lines[0]);
    close(lines[1]);
  });
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.errors, "eulerdraw: the narration of /dev/stdin is more than 50 MB, more than a page can hold; use -T "
                            "svg, or --force to write the page anyway\n");
  EXPECT_EQ(endless.output, "");
}

TEST(DrawOutput, AFileIsReplacedWholeOrLeftAsItWas) {
  const testsupport::ScratchDirectory directory;
  directory.write("stitches.txt", testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/stitches.txt"));
  const std::string old = "the picture of before\n";

  // The DOT of stitches.txt is about 2 kB: a limit of 1 kB stops its writing part-way. eulerdraw
  // is not ended by SIGXFSZ; it says why.
  directory.write("picture.dot", old);
  const DrawRun stopped = drawrun::run(directory, {"stitches.txt", "-o", "picture.dot"}, [] {
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.errors, "eulerdraw: cannot write picture.dot: File too large\n");
  EXPECT_EQ(testsupport::readWholeFile(directory.file("picture.dot")), old);
  EXPECT_EQ(leftOver(directory), std::vector<std::string>());

  // Replaced, the file keeps its mode; a new one has the mode of the umask.
  ASSERT_EQ(chmod(directory.file("picture.dot").c_str(), 0640), 0);
  EXPECT_EQ(drawrun::run(directory, {"stitches.txt", "-o", "picture.dot"}).status, 0);
  EXPECT_EQ(testsupport::readWholeFile(directory.file("picture.dot")),
            testsupport::readWholeFile(TEST_DATA_DIR "/stitches/eulerdraw.dot"));
  struct stat status {};
  ASSERT_EQ(stat(directory.file("picture.dot").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(drawrun::run(directory, {"stitches.txt", "-o", "new.dot"}, [] { umask(027); }).status, 0);
  ASSERT_EQ(stat(directory.file("new.dot").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);

  // Something that is no regular file is written, not replaced.
  EXPECT_EQ(drawrun::run(directory, {"stitches.txt", "-o", "/dev/null"}).status, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(leftOver(directory), std::vector<std::string>());
}

// -o through a symbolic link writes the file at the end of its chain of links, which may not be
// there yet, each link read from its own directory; the links stay as they were. A loop of links
// is refused as any other write that cannot be made.
TEST(DrawOutput, ALinkIsWrittenThroughAndKeptEvenWhereItLeadsNowhereYet) {
  const testsupport::ScratchDirectory directory;
  directory.write("triangle.txt", testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/triangle.txt"));
  const std::string triangleDot = testsupport::readWholeFile(TEST_DATA_DIR "/triangle/eulerdraw.dot");
  fs::create_directory(directory.file("sub"));
  directory.write("sub/there.dot", "the picture of before\n");
  const std::vector<std::pair<std::string, std::string>> links = {
      {"existing.dot", "sub/there.dot"},       {"dangling.dot", "made.dot"},
      {"chain.dot", "sub/hop.dot"},            {"sub/hop.dot", "../far.dot"},
      {"absolute.dot", directory.file("sub/absolute.dot")},
      {"loop-a.dot", "loop-b.dot"},            {"loop-b.dot", "loop-a.dot"},
      {"self.dot", "self.dot"},                {"nodirectory.dot", "none/picture.dot"},
  };
  for (const auto& [link, target] : links) ASSERT_EQ(symlink(target.c_str(), directory.file(link).c_str()), 0) << link;
  struct Row {
    std::string output;
    std::string written;  // the file that the output goes to, or none
    int status;
    std::string errors;
  };
  const Row rows[] = {
      {"existing.dot", "sub/there.dot", 0, ""},
      {"dangling.dot", "made.dot", 0, ""},
      {"chain.dot", "far.dot", 0, ""},
      {"absolute.dot", "sub/absolute.dot", 0, ""},
      {"loop-a.dot", "", 1, "eulerdraw: cannot write loop-a.dot: Too many levels of symbolic links\n"},
      {"self.dot", "", 1, "eulerdraw: cannot write self.dot: Too many levels of symbolic links\n"},
      {"nodirectory.dot", "", 1, "eulerdraw: cannot write nodirectory.dot: No such file or directory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output);
    const DrawRun run = drawrun::run(directory, {"triangle.txt", "-o", row.output});
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.errors, row.errors);
    if (!row.written.empty()) {
      EXPECT_TRUE(fs::is_regular_file(directory.file(row.written))) << row.written;
      if (fs::is_regular_file(directory.file(row.written))) {
        EXPECT_EQ(testsupport::readWholeFile(directory.file(row.written)), triangleDot);
      }
    }
  }
  for (const auto& [link, target] : links) {
    EXPECT_TRUE(fs::is_symlink(directory.file(link))) << link;
    if (fs::is_symlink(directory.file(link))) {
      EXPECT_EQ(fs::read_symlink(directory.file(link)).string(), target);
    }
  }
  EXPECT_FALSE(fs::exists(directory.file("none")));
  EXPECT_EQ(leftOver(directory), std::vector<std::string>());
  std::vector<std::string> inSub;
  for (const auto& entry : fs::directory_iterator(directory.file("sub"))) inSub.push_back(entry.path().filename().string());
  std::sort(inSub.begin(), inSub.end());
  EXPECT_EQ(inSub, (std::vector<std::string>{"absolute.dot", "hop.dot", "there.dot"})) << "no temporary file left there";
}

TEST(DrawOutput, BadOutputsAndTimeLimitsAreRefused) {
  const testsupport::ScratchDirectory directory;
  directory.write("triangle.txt", testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/triangle.txt"));
  fs::create_directory(directory.file("adir"));
  struct Row {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  };
  const Row rows[] = {
      {{"triangle.txt", "-o", ""}, 2,
       "eulerdraw: option -o needs a file name; without -o the output goes to standard output\n"},
      {{"triangle.txt", "-o", "adir"}, 1, "eulerdraw: cannot write adir: Is a directory\n"},
      {{"triangle.txt", "-o", "none/picture.dot"}, 1, "eulerdraw: cannot write none/picture.dot: No such file or directory\n"},
      {{"triangle.txt", "--time-limit", "0"}, 2, "eulerdraw: --time-limit needs a positive number of seconds, not '0'\n"},
      {{"triangle.txt", "--time-limit=-3"}, 2, "eulerdraw: --time-limit needs a positive number of seconds, not '-3'\n"},
      {{"triangle.txt", "--time-limit", "10s"}, 2, "eulerdraw: --time-limit needs a positive number of seconds, not '10s'\n"},
      {{"triangle.txt", "--time-limit", "1e999"}, 2, "eulerdraw: --time-limit needs a positive number of seconds, not '1e999'\n"},
      {{"triangle.txt", "--time-limit", "nan"}, 2, "eulerdraw: --time-limit needs a positive number of seconds, not 'nan'\n"},
      {{"triangle.txt", "--time-limit"}, 2, "eulerdraw: option --time-limit needs a value\n"},
      {{"triangle.txt", "--time-limit=2.5"}, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments.back());
    const DrawRun run = drawrun::run(directory, row.arguments);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.errors, row.errors);
    if (row.status != 0) {
      EXPECT_EQ(run.output, "");
    }
  }
  EXPECT_TRUE(fs::is_empty(directory.file("adir")));
  EXPECT_EQ(leftOver(directory), std::vector<std::string>());
}

// A crash of Graphviz is made by a hook in eulerdraw's child process, which raises the signal
// that EULERDRAW_TEST_KILL_LAYOUT names before the layout begins.
TEST(DrawOutput, ALayoutThatDiesEndsInAMessageAndLeavesTheOutputAlone) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  directory.write("triangle.txt", testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/triangle.txt"));
  directory.write("picture.png", "the picture of before\n");
  struct Row {
    int signal;
    std::string reason;
  };
  const Row rows[] = {
      {SIGABRT, "killed by signal 6 (Aborted)"},
      {SIGKILL, "killed by signal 9 (Killed)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    for (const char* format : {"png", "html"}) {
      const DrawRun run = drawrun::run(directory, {"-T", format, "triangle.txt", "-o", "picture.png"},
                                   [&] { setenv("EULERDRAW_TEST_KILL_LAYOUT", std::to_string(row.signal).c_str(), 1); });
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errors, "eulerdraw: cannot draw triangle.txt: the layout (neato) failed: " + row.reason + "\n");
      EXPECT_EQ(testsupport::readWholeFile(directory.file("picture.png")), "the picture of before\n");
    }
  }
  EXPECT_EQ(leftOver(directory), std::vector<std::string>());
}

TEST(DrawOutput, ALayoutOverItsTimeIsEndedWithAdvice) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  directory.write("ring.txt", ring(5000, ""));  // circo takes more than ten minutes
  const auto start = std::chrono::steady_clock::now();
  const DrawRun run = drawrun::run(directory, {"-K", "circo", "-T", "svg", "--time-limit", "0.5", "ring.txt"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(2)) << "it ended";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "eulerdraw: cannot draw ring.txt: the layout (circo) failed: it took more than 0.5 s (--time-limit); "
            "neato and sfdp lay out large graphs faster, and -T dot writes the graph without a layout\n");
  EXPECT_EQ(run.output, "");
}

TEST(DrawOutput, ABitmapOverThePixelLimitIsScaledDownToFit) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  // Twelve vertices with names of 300 bytes: about 11000 pixels square at the PNG's 96 dpi.
  directory.write("ring.txt", ring(12, std::string(300, 'x')));
  const DrawRun run = drawrun::run(directory, {"-T", "png", "ring.txt", "-o", "ring.png"});
  EXPECT_EQ(run.status, 0);
  const std::string png = testsupport::readWholeFile(directory.file("ring.png"));
  ASSERT_GE(png.size(), 24u);
  ASSERT_EQ(png.substr(12, 4), "IHDR");
  const auto bigEndian = [&](std::size_t at) {
    unsigned long value = 0;
    for (std::size_t k = at; k < at + 4; ++k) value = value << 8 | static_cast<unsigned char>(png[k]);
    return value;
  };
  const unsigned long width = bigEndian(16), height = bigEndian(20);
  EXPECT_LE(width * height, bitmapPixelLimit * 1.001);
  EXPECT_GE(width * height, bitmapPixelLimit * 0.99) << "scaled to fit, not further";
  const std::string notice = "scaled down to " + std::to_string(width) + "x" + std::to_string(height) + "\n";
  EXPECT_EQ(run.errors.rfind("eulerdraw: the picture would be ", 0), 0u) << run.errors;
  EXPECT_NE(run.errors.find(notice), std::string::npos) << run.errors;
}

}  // namespace
