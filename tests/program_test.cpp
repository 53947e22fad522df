#include <gtest/gtest.h>

#include <string>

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
  const testsupport::ProgramRun run = runProgram("abcde.txt\n", TEST_DATA_DIR);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, testsupport::readFixture("abcde_session.out"));
}

}  // namespace
