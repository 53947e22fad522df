/*
 * Judges answer files against one graph, giving a line of standard output per answer and sending
 * its own errors to standard error. Control passes from eulercheckMain() through eulercheck() to
 * readOptions() and then judgeAll(), which has readGraph() fill the solver before it builds the
 * AnswerCheck that judgeAnswer() uses for one answer after another. readOptions() and readGraph()
 * return -1 for "go on"; a status of 0 or more from either ends the program.
 */
#include "eulercheck.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "answercheck.h"
#include "escaping.h"
#include "eulersolver.h"
#include "input.h"
#include "narration.h"
#include "platform.h"

namespace {

// The bytes of an answer read at a time.
constexpr std::size_t answerBlock = 1 << 16;

constexpr std::string_view usageLine = "Usage: eulercheck [--trail] [--] GRAPH ANSWER...\n";
// What --help shows after the usage line.
constexpr std::string_view helpText =
    "Checks whether each ANSWER is an Euler circuit of the graph in the graph file GRAPH, read\n"
    "as eulersolver reads it, and says so in one line per answer, or names the first thing\n"
    "wrong. An answer is a file of vertex names in the order of the walk, separated by white\n"
    "space, commas or arrows (-> or -); - reads it from standard input.\n"
    "\n"
    "  --trail     accept an Euler trail too: a walk that uses every edge once\n"
    "  --          the end of the options: what follows are file names\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Exit status: 0 when every answer is right, 1 when one is not, 2 when a file cannot be read.\n";

void tell(const std::string& message) { platform::writeAll(platform::standardError, message.data(), message.size()); }

struct Options {
  bool acceptTrails = false;
  std::vector<std::string> files;  // the graph file, then the answers
};

// Returns -1 when the program goes on with `options`, or its exit status.
int readOptions(const std::vector<std::string>& arguments, Options& options) {
  // Once "--" has been seen, even an argument with a leading dash is a file name: "-- --trail a"
  // gives the files "--trail" and "a".
  bool optionsEnded = false;
  for (std::size_t k = 1; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    // The test for an empty argument must come before argument[0] is looked at; an empty argument
    // and a lone "-" both count as file names.
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      options.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--trail") {
      options.acceptTrails = true;
    } else if (argument == "--help") {
      // Answers at once: later arguments are not looked at, and the count of files is not checked.
      const std::string help = std::string(usageLine) + std::string(helpText);
      return platform::writeAll(platform::standardOutput, help.data(), help.size()) == 0 ? 0 : 2;
    } else if (argument == "--version") {
      const std::string version = "eulercheck " EULERCHECK_VERSION "\n";
      return platform::writeAll(platform::standardOutput, version.data(), version.size()) == 0 ? 0 : 2;
    } else {
      tell("eulercheck: unknown option " + escaping::shownName(argument) + "\n" + std::string(usageLine));
      return 2;
    }
  }
  if (options.files.size() < 2) {
    tell("eulercheck: " + std::string(options.files.empty() ? "no graph file" : "no answer") + " given\n" + std::string(usageLine));
    return 2;
  }
  return -1;
}

// Reads the graph file into `solver`, silently. Returns -1 when it was read, or the exit status.
int readGraph(EulerSolver& solver, const std::string& fileName) {
  try {
    // Cleared so that the message below cannot show an error left by an earlier call.
    errno = 0;
    // False means the file could not be opened; a failure while reading arrives as ReadFailure
    // instead.
    if (solver.readGraphFile(fileName)) return -1;
    tell("eulercheck: cannot open " + escaping::shownName(fileName) + ": " + std::strerror(errno) + "\n");
  } catch (const ReadFailure& failure) {
    tell("eulercheck: cannot read " + escaping::shownName(fileName) + ": " + std::strerror(failure.error) + "\n");
  }
  return 2;
}

// The statuses of one answer, of which the program's is the highest.
constexpr int answerRight = 0, answerWrong = 1, answerUnread = 2;

// The line of one answer: its verdict, or why it cannot be read. Returns the answer's status.
int judgeAnswer(AnswerCheck& check, bool acceptTrails, const std::string& fileName, std::string& line) {
  line = escaping::shownName(fileName) + ": ";
  const bool standardInput = fileName == "-";
  const int descriptor = standardInput ? platform::standardInput : platform::openForReading(fileName);
  if (descriptor < 0) {
    line += std::string("cannot be read: ") + std::strerror(errno);
    return answerUnread;
  }
  AnswerVerdict verdict;
  int readError = 0;
  {
    // The inner block ends the buffer's life before its descriptor is closed. The error is kept in
    // readError, so that closing happens on this path too and the message is put together
    // afterwards.
    BufferedInput answer(descriptor, answerBlock);
    try {
      verdict = check.judge(answer);
    } catch (const ReadFailure& failure) {
      readError = failure.error;
    }
  }
  if (!standardInput) platform::closeFile(descriptor);
  const char* const walk = acceptTrails ? "Euler trail" : "Euler circuit";
  // Tested before the verdict, which holds no judgement when judge() threw.
  if (readError != 0) {
    line += std::string("cannot be read: ") + std::strerror(readError);
    return answerUnread;
  }
  if (verdict.right) {
    // A closed walk is called a circuit even under --trail.
    line += verdict.closed ? "an Euler circuit" : "an Euler trail";
    return answerRight;
  }
  // The fault lies in the graph here, not in the walk, yet the answer still counts as wrong.
  if (verdict.graphFault) {
    line += std::string("the graph has no ") + walk + ": " + verdict.fault;
  } else {
    line += std::string("not an ") + walk + ": " + verdict.fault;
  }
  return answerWrong;
}

int judgeAll(const Options& options) {
  // The solver keeps a reference to this narration, so it is declared first and outlives the
  // solver.
  Narration silent(NarrationSink::nothing());
  EulerSolver solver(silent);
  const int graphStatus = readGraph(solver, options.files[0]);
  if (graphStatus >= 0) return graphStatus;
  AnswerCheck check(solver, options.acceptTrails);
  Narration out(platform::standardOutput);
  int status = answerRight;
  std::string line;
  for (std::size_t k = 1; k < options.files.size() && !out.failed(); ++k) {
    const Narration::Operation operation(out);
    // The worst status wins whatever the order: answers of 0, 2 and 1 give 2.
    status = std::max(status, judgeAnswer(check, options.acceptTrails, options.files[k], line));
    out.putLine(line);
  }
  // A failed write overrides the verdicts with 2, and is told unless the reader of the output has
  // gone.
  if (!out.failed()) return status;
  if (!platform::readerGone(out.error())) tell(std::string("eulercheck: cannot write standard output: ") + out.errorText() + "\n");
  return 2;
}

}  // namespace

int eulercheck(const std::vector<std::string>& arguments) {
  Options options;
  const int status = readOptions(arguments, options);
  if (status >= 0) return status;
  try {
    return judgeAll(options);
  } catch (const std::bad_alloc&) {
    // A static array needs no memory from the heap, unlike the string that tell() takes; the 1
    // taken off leaves out the terminating zero.
    static const char message[] = "eulercheck: out of memory\n";
    platform::writeAll(platform::standardError, message, sizeof message - 1);
    return 3;
  }
}

int eulercheckMain(int argc, char** argv) {
  platform::prepareStandardStreams();
  return eulercheck(platform::programArguments(argc, argv));
}
