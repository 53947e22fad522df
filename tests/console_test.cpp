/*
 * Feeds typed input to the dialogue through string streams and compares the whole of what it
 * prints, prompt by prompt. The helper dialogue runs a session to its end; missing supplies the
 * text expected for a file that does not exist. One test calls readFileName directly, and the last
 * solves a real fixture and compares the session with a stored one.
 */
#include "console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "input.h"
#include "testsupport.h"

namespace {

const std::string prompt = "Read a graph from the file:";

std::string missing(const std::string& name) {
  return "\nError! Could not open the file:" + name + "\nNo Euler circuit found in the graph from the file " + name + "\n";
}

// Besides returning the output, this checks in every session that the input's end was the reason
// for stopping and that nothing went to the error stream.
std::string dialogue(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runDialogue(in, out, errors), DialogueEnd::inputEnded);
  EXPECT_EQ(errors.str(), "");
  return out.str();
}

struct DialogueCase {
  const char* name;
  std::string input;
  std::string output;
};

TEST(Dialogue, OnePromptPerNameUntilTheInputEnds) {
  const std::string longName(300, 'n');
  // The final prompt is followed by a line end, as no typed one comes. A NUL ends the session:
  // after x\0y, y is not asked for.
  const std::vector<DialogueCase> cases = {
      {"end of input at once", "", prompt + "\n"},
      {"white space only", " \n\t\r\n", prompt + "\n"},
      {"missing file, name written twice", "nofile.txt\n", prompt + missing("nofile.txt") + prompt + "\n"},
      {"two names on one line", "x y\n", prompt + missing("x") + prompt + missing("y") + prompt + "\n"},
      {"empty lines bring no prompt", "\n\n\nx\n", prompt + missing("x") + prompt + "\n"},
      {"NUL where a name would begin", std::string("x\n\0y\n", 5), prompt + missing("x") + prompt + "\n"},
      {"NUL directly after a name", std::string("x\0y\n", 4), prompt + missing("x") + prompt + "\n"},
      {"long name read whole", longName, prompt + missing(longName) + prompt + "\n"},
      {"name without line end", "x", prompt + missing("x") + prompt + "\n"},
  };
  for (const DialogueCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(dialogue(testCase.input), testCase.output);
  }
}

TEST(ReadFileName, TakesOneWordAndLeavesTheRest) {
  std::istringstream stream("  first\tsecond\vthird");
  // Blocks of 4 bytes cut through the words, so a name has to be joined from several blocks.
  BufferedInput in(stream, 4);
  std::string name;
  ASSERT_TRUE(readFileName(in, name));
  EXPECT_EQ(name, "first");
  ASSERT_TRUE(readFileName(in, name));
  EXPECT_EQ(name, "second");
  ASSERT_TRUE(readFileName(in, name));
  EXPECT_EQ(name, "third");
  EXPECT_FALSE(readFileName(in, name));
  EXPECT_EQ(name, "");
}

TEST(Dialogue, SolvesAFileAndReportsTheCircuit) {
  // The file name is echoed as typed, so the session runs where the fixture lies.
  const std::string name = testsupport::caseGraph("abcde");
  std::string expected = testsupport::readFixture("abcde/session.out");
  const std::string shortName = "abcde.txt";
  // The first mention of the file name is replaced by the full path, as the dialogue echoes the
  // name it was given.
  expected.replace(expected.find(shortName), shortName.size(), name);
  EXPECT_EQ(dialogue(name + "\n"), expected);
}

}  // namespace
