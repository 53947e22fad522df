/*
 * Runs the built eulercheck through the shell and compares its standard output, standard error and
 * exit status with expected values. Each test hands a piece of command line to runEulercheck,
 * which collects the three results in a CheckRun. Expected text comes from fixture files for the
 * longer runs and stands in the test for the others.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport.h"

namespace {

struct CheckRun {
  std::string output;
  std::string errors;
  int status;
};

// Runs the real eulercheck in tests/data/swiss with `arguments`, standard input from answers/stdin.txt.
CheckRun runEulercheck(const std::string& arguments) {
  // Declared first so that it outlives the return expression, which still reads both captured
  // files.
  testsupport::ScratchDirectory scratch;
  // `arguments` reaches the shell unquoted, so one string can carry several operands, and callers
  // must quote paths themselves. The cd comes first, so relative names, answers/stdin.txt
  // included, are looked up in swiss.
  const std::string command = "cd '" + testsupport::fixturePath("swiss") + "' && '" EULERCHECK_PROGRAM "' " + arguments +
                              " < answers/stdin.txt > '" + scratch.file("output") + "' 2> '" + scratch.file("errors") + "'";
  const int status = std::system(command.c_str());
  // -1 stands for anything but a normal exit and equals no status expected here.
  return CheckRun{testsupport::readWholeFile(scratch.file("output")), testsupport::readWholeFile(scratch.file("errors")),
                  WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A class's answers marked in one command: each kind of verdict, an answer from standard input,
// and a file that is not there among them, which makes the status 2.
TEST(EulercheckProgram, MarksAClassOfAnswersInOneCommand) {
  const CheckRun run = runEulercheck(
      "swiss.txt answers/right.txt answers/lines.txt answers/unquoted.txt answers/noedge.txt answers/parallel.txt "
      "answers/loop.txt answers/open.txt answers/unused.txt answers/empty.txt answers/zero.txt answers/latin1.txt "
      "answers/missing.txt -");
  EXPECT_EQ(run.output, testsupport::readFixture("swiss/eulercheck.out"));
  // Empty despite the missing answer file; a missing graph file, by contrast, is expected on
  // standard error.
  EXPECT_EQ(run.errors, "");
  // Wrong answers alone give 1, so the missing file outranks them.
  EXPECT_EQ(run.status, 2);
}

TEST(EulercheckProgram, AcceptsTrailsWhenAsked) {
  const CheckRun run = runEulercheck("--trail swiss.txt answers/open.txt answers/right.txt");
  EXPECT_EQ(run.output, testsupport::readFixture("swiss/trail.out"));
  // swiss.txt has an Euler circuit, so its degrees are all even, and no trail over all its edges
  // can end away from its start. open.txt runs from Zürich to Bern, so it fails even as a trail.
  EXPECT_EQ(run.status, 1);
}

TEST(EulercheckProgram, ExitStatusSaysWhetherEveryAnswerIsRight) {
  struct StatusCase {
    const char* name;
    std::string arguments;
    std::string output;
    std::string errors;
    int status;
  };
  const std::string koenigsberg = std::string(EXAMPLES_DIR) + "/koenigsberg.txt";
  // In the first row `--` ends the options and the `-` behind it still means standard input. The
  // degrees 5 + 3 + 3 + 3 make 14, twice the 7 edges of that graph.
  const std::vector<StatusCase> cases = {
      {"all right", "swiss.txt answers/right.txt -- -", "answers/right.txt: an Euler circuit\n-: an Euler circuit\n", "", 0},
      {"one wrong", "swiss.txt answers/right.txt answers/open.txt",
       "answers/right.txt: an Euler circuit\n"
       "answers/open.txt: not an Euler circuit: it ends at Bern, not at \"Zürich\" where it began\n", "", 1},
      {"a graph without an Euler circuit", "'" + koenigsberg + "' answers/right.txt",
       "answers/right.txt: the graph has no Euler circuit: 4 vertices have odd degree: Kneiphof (degree 5), North (degree 3), "
       "South (degree 3), East (degree 3)\n", "", 1},
      {"a graph file that is not there", "nothere.txt answers/right.txt", "",
       "eulercheck: cannot open nothere.txt: No such file or directory\n", 2},
      {"no answer", "swiss.txt", "", "eulercheck: no answer given\nUsage: eulercheck [--trail] [--] GRAPH ANSWER...\n", 2},
      {"an unknown option", "-t swiss.txt answers/right.txt", "",
       "eulercheck: unknown option -t\nUsage: eulercheck [--trail] [--] GRAPH ANSWER...\n", 2},
  };
  for (const StatusCase& row : cases) {
    SCOPED_TRACE(row.name);
    const CheckRun run = runEulercheck(row.arguments);
    EXPECT_EQ(run.output, row.output);
    EXPECT_EQ(run.errors, row.errors);
    EXPECT_EQ(run.status, row.status);
  }
}

// Answers made to hurt: a name of 20 MB, shown cut short; 20 MB of separators and nothing else; a
// line of a million names of which the second step uses an edge again, judged there.
TEST(EulercheckProgram, HostileAnswersGetALineOfTheirOwn) {
  testsupport::ScratchDirectory scratch;
  scratch.write("long", std::string(20'000'000, 'x'));
  std::string separators;
  // Nine bytes a round, the last arrow being three bytes of UTF-8, so 18,000,000 bytes in all.
  for (int k = 0; k < 2'000'000; ++k) separators += ", -> \xE2\x86\x92 ";
  scratch.write("separators", separators);
  std::string names;
  // Step 1 goes from Bern to Genf and step 2 straight back over the same single edge.
  for (int k = 0; k < 500'000; ++k) names += "Bern Genf ";
  scratch.write("names", names);
  const CheckRun run = runEulercheck("swiss.txt '" + scratch.file("long") + "' '" + scratch.file("separators") + "' '" +
                                     scratch.file("names") + "'");
  EXPECT_EQ(run.output, scratch.file("long") + ": not an Euler circuit: name 1, " + std::string(200, 'x') +
                            "\u2026, is not a vertex of the graph\n" + scratch.file("separators") +
                            ": not an Euler circuit: it names no vertex\n" + scratch.file("names") +
                            ": not an Euler circuit: step 2, from Genf to Bern, takes the edge Bern-Genf a 2nd time; "
                            "the graph has it once\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
