// How eulerdraw ends, through the real program stopped from outside, as a caller's timeout or a
// closed terminal stops it: the layout's child process ends with it, even after SIGKILL, and by
// itself at its deadline; a signal in the middle of an -o write leaves no temporary file behind.
// The layout's child is found in Linux's /proc; elsewhere these tests are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "graphviz.h"
#include "../testsupport.h"
#include "drawrun.h"

namespace {

namespace fs = std::filesystem;

// A file of /proc, or an empty text once the process it tells of is gone.
std::string procFile(pid_t process, const char* name) {
  std::ifstream file("/proc/" + std::to_string(process) + "/" + name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The state and the parent of `process` from /proc/PID/stat: 'R', 'S', 'Z'...; 0 when it is gone.
char stateOf(pid_t process, long* parent = nullptr) {
  const std::string stat = procFile(process, "stat");
  const std::size_t name = stat.rfind(')');  // the name, in parentheses, may hold anything
  if (name == std::string::npos) return 0;
  std::istringstream fields(stat.substr(name + 1));
  char state = 0;
  long ppid = 0;
  fields >> state >> ppid;
  if (parent != nullptr) *parent = ppid;
  return state;
}

// Whether `process` has ended, waited for or not: gone, or a zombie.
bool ended(pid_t process) {
  const char state = stateOf(process);
  return state == 0 || state == 'Z' || state == 'X';
}

// The children of `parent` that are still running.
std::vector<pid_t> runningChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto process = static_cast<pid_t>(std::stol(name));
    long ppid = 0;
    if (!ended(process) && stateOf(process, &ppid) != 0 && ppid == parent) children.push_back(process);
  }
  return children;
}

// Polls `condition` every 10 ms for at most `seconds`; returns whether it came true. The bound
// only keeps a failing test from hanging: what passes, passes long before it.
template <typename Condition>
bool within(double seconds, Condition condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    usleep(10 * 1000);
  }
  return true;
}


// Waits for eulerdraw: its exit status, or 128 + the signal that ended it.
int statusOf(pid_t eulerdraw) {
  int status = 0;
  if (waitpid(eulerdraw, &status, 0) != eulerdraw) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> temporaryFiles(const testsupport::ScratchDirectory& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory.path)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".eulerdraw-", 0) == 0) names.push_back(name);
  }
  return names;
}

std::string ring(int vertices) {
  std::string file = std::to_string(vertices) + "\n";
  const auto name = [&](int v) { return "v" + std::to_string((v + vertices) % vertices); };
  for (int v = 0; v < vertices; ++v) file += name(v) + " : " + name(v - 1) + " " + name(v + 1) + "\n";
  return file;
}

#define REQUIRE_PROC_AND_GRAPHVIZ()                                            \
  if (!canRender()) GTEST_SKIP() << "built without Graphviz";                 \
  if (!fs::exists("/proc/self/stat")) GTEST_SKIP() << "no /proc to find the layout's process in"

// eulerdraw running circo on a ring of 5000 vertices, which takes more than ten minutes, once its
// layout's child has begun; `eulerdraw` and `layout` are their process ids.
struct LongLayout {
  pid_t eulerdraw = -1, layout = -1;

  LongLayout(const testsupport::ScratchDirectory& directory, const std::string& timeLimit) {
    eulerdraw = drawrun::start(directory, {"-K", "circo", "-T", "svg", "--time-limit", timeLimit, "ring.txt", "-o", "ring.svg"});
    within(60, [&] {
      const std::vector<pid_t> children = runningChildrenOf(eulerdraw);
      if (!children.empty()) layout = children.front();
      return layout > 0 || ended(eulerdraw);
    });
  }
  ~LongLayout() {
    // A layout left running by a failure is ended here, not left to run on.
    if (layout > 0 && !ended(layout)) kill(layout, SIGKILL);
    if (eulerdraw > 0) {
      kill(eulerdraw, SIGKILL);
      waitpid(eulerdraw, nullptr, 0);
    }
  }
  LongLayout(const LongLayout&) = delete;
  LongLayout& operator=(const LongLayout&) = delete;
};

TEST(DrawProcess, TheLayoutEndsWithEulerdrawHoweverItIsEnded) {
  REQUIRE_PROC_AND_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  directory.write("ring.txt", ring(5000));
  for (const int signal : {SIGKILL, SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    LongLayout running(directory, "600");
    ASSERT_GT(running.layout, 0) << "the layout began";
    ASSERT_EQ(kill(running.eulerdraw, signal), 0);
    EXPECT_EQ(statusOf(running.eulerdraw), 128 + signal) << "the exit status tells the signal";
    running.eulerdraw = -1;
    EXPECT_TRUE(within(30, [&] { return ended(running.layout); })) << "the layout's process " << running.layout << " runs on";
    EXPECT_FALSE(fs::exists(directory.file("ring.svg")));
    EXPECT_EQ(temporaryFiles(directory), std::vector<std::string>());
  }
}

// Stopped, eulerdraw cannot kill its layout at the time limit, as a parent killed with SIGKILL on
// a system that does not end the children with it cannot: the layout ends by itself.
TEST(DrawProcess, TheLayoutEndsAtItsDeadlineWithoutEulerdraw) {
  REQUIRE_PROC_AND_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  directory.write("ring.txt", ring(5000));
  LongLayout running(directory, "1");
  ASSERT_GT(running.layout, 0) << "the layout began";
  ASSERT_EQ(kill(running.eulerdraw, SIGSTOP), 0);
  EXPECT_TRUE(within(30, [&] { return ended(running.layout); })) << "the layout's process " << running.layout << " runs on";
  ASSERT_EQ(kill(running.eulerdraw, SIGCONT), 0);
  EXPECT_EQ(statusOf(running.eulerdraw), 1);
  running.eulerdraw = -1;
  EXPECT_EQ(testsupport::readWholeFile(directory.file("stderr")).rfind(
                "eulerdraw: cannot draw ring.txt: the layout (circo) failed: it took more than 1 s (--time-limit)", 0),
            0u)
      << testsupport::readWholeFile(directory.file("stderr"));
}

// The DOT of a ring of 300,000 vertices is some 30 MB: the signal comes once its temporary file is
// there, while it is written, and the file that was there stays as it was. Where the whole write
// slipped in before the signal, it is tried again.
TEST(DrawProcess, ASignalInTheMiddleOfTheWriteLeavesNoTemporaryFile) {
  if (!fs::exists("/proc/self/stat")) GTEST_SKIP() << "no /proc";
  const testsupport::ScratchDirectory directory;
  directory.write("ring.txt", ring(300000));
  const std::string old = "the picture of before\n";
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      directory.write("ring.dot", old);
      for (const std::string& name : temporaryFiles(directory)) fs::remove(directory.file(name));
      const pid_t eulerdraw = drawrun::start(directory, {"ring.txt", "-o", "ring.dot"});
      within(60, [&] { return !temporaryFiles(directory).empty() || ended(eulerdraw); });
      const bool writing = !temporaryFiles(directory).empty() && kill(eulerdraw, signal) == 0;
      const int status = statusOf(eulerdraw);
      EXPECT_EQ(temporaryFiles(directory), std::vector<std::string>());
      // A file already in place tells of a signal that came after the write.
      if (!writing || testsupport::readWholeFile(directory.file("ring.dot")) != old) continue;
      caught = true;
      EXPECT_EQ(status, 128 + signal);
    }
    EXPECT_TRUE(caught) << "no signal came while the file was written";
  }
}

// Out of time, neato and sfdp, the fastest layouts, are told of a longer time limit, and the
// slower ones of neato and sfdp. A thousandth of a second is too little for any layout of 5000 edges.
TEST(DrawProcess, ALayoutOutOfTimeIsGivenAdviceThatHolds) {
  if (!canRender()) GTEST_SKIP() << "built without Graphviz";
  const testsupport::ScratchDirectory directory;
  directory.write("ring.txt", ring(5000));
  const std::string ending = ", and -T dot writes the graph without a layout\n";
  for (const char* engine : {"neato", "sfdp", "fdp", "circo"}) {
    SCOPED_TRACE(engine);
    const pid_t eulerdraw = drawrun::start(directory, {"-K", engine, "-T", "svg", "--time-limit", "0.001", "ring.txt"});
    EXPECT_EQ(statusOf(eulerdraw), 1);
    const bool fastest = std::string(engine) == "neato" || std::string(engine) == "sfdp";
    EXPECT_EQ(testsupport::readWholeFile(directory.file("stderr")),
              "eulerdraw: cannot draw ring.txt: the layout (" + std::string(engine) +
                  ") failed: it took more than 0.001 s (--time-limit); " +
                  (fastest ? "a longer --time-limit gives it the time" : "neato and sfdp lay out large graphs faster") +
                  ending);
  }
}

}  // namespace
