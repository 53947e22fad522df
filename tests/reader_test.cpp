/*
 * Reads small graphs with EulerSolver, from files and from strings, and checks what the read
 * leaves behind. Each test hands the solver a Narration that writes to a string stream, then
 * compares the echoed text and the solver's public state: the order of the vertices, the adjacency
 * lists and the counts. The fixture tests compare the whole narration with a stored text, so a
 * change of wording needs that text changed too. The table test takes the file format apart, one
 * short input per row.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "eulersolver.h"
#include "testsupport.h"

namespace {

using Names = std::vector<VertexName>;
using testsupport::fixturePath;
using testsupport::readFixture;

TEST(ReadGraphFile, EchoesAndVerifiesTheUsualLayout) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  ASSERT_TRUE(solver.readGraphFile(fixturePath("three_vertices/three_vertices.txt")));
  EXPECT_EQ(narration.str(), readFixture("three_vertices/reading.out"));
  EXPECT_EQ(solver.Vertices, (Names{"P", "Q", "R"}));
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "P"), (Names{"Q", "R"}));
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "R"), (Names{"P", "Q"}));
  EXPECT_EQ(solver.vertexCount, 3);
  // An edge counts once though both its ends list it: P lists R and R lists P, yet P-R adds one to
  // the 3.
  EXPECT_EQ(solver.edgeCount, 3);
}

TEST(ReadGraphFile, RedefinesAndHandlesTheTokenlessLastLine) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  ASSERT_TRUE(solver.readGraphFile(fixturePath("redefinition/redefinition.txt")));
  EXPECT_EQ(narration.str(), readFixture("redefinition/reading.out"));
  EXPECT_EQ(solver.Vertices, (Names{"P", "Q", "R", "S"}));
  // The tokenless line leaves a list under the empty name, but that name stays out of Vertices, so
  // vertexCount is 4 and not 5.
  EXPECT_TRUE(testsupport::hasEntry(solver.AdjacencyInfo, ""));
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "P"), (Names{"R", "S"}));
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "S"), (Names{"P"}));  // added by the repair
  EXPECT_EQ(solver.vertexCount, 4);
  EXPECT_EQ(solver.edgeCount, 2);
}

TEST(ReadGraphFile, RepairsAOneSidedListing) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  ASSERT_TRUE(solver.readGraphFile(fixturePath("one_sided/one_sided.txt")));
  EXPECT_EQ(narration.str(), readFixture("one_sided/reading.out"));
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "b"), (Names{"a", "c"}));
}

// What the reader leaves, before verification adds to it, for the edge cases of the file format.
struct ReaderCase {
  const char* name;
  std::string file;
  std::int32_t countBefore;     // vertexCount before the read
  std::string header;           // the count the header shows
  std::vector<std::string> blocks;  // vertex of each "Edges incident on vertex" heading, in order
  // Names in the order they first appear, neighbours included: `P : Q` alone gives P and Q, though
  // Q has no line.
  Names vertices;
};

std::vector<std::string> blockHeadings(const std::string& narration) {
  std::vector<std::string> headings;
  // The leading line feed ties a match to the start of a line, so a heading on the very first line
  // would not be found.
  const std::string marker = "\nEdges incident on vertex ";
  for (std::size_t at = narration.find(marker); at != std::string::npos; at = narration.find(marker, at + 1)) {
    const std::size_t begin = at + marker.size();
    // If no line feed follows, find returns npos and the difference is still larger than the rest
    // of the text, so substr takes all up to the end.
    headings.push_back(narration.substr(begin, narration.find('\n', begin) - begin));
  }
  return headings;
}

TEST(ReadGraph, FileFormatEdgeCases) {
  // Rows that start with 7 and show 7 have no usable number in the header: the earlier count stays
  // and no line is read. Elsewhere the count is an upper limit. The text may end sooner, and then
  // a final line feed still yields one block with an empty name if the count allows it: "3\n"
  // gives one such block, not three. The NUL row passes its length of 17 because a string made
  // from the bare literal would stop at the NUL.
  const std::vector<ReaderCase> cases = {
      {"empty file", "", 7, "7", {}, {}},
      {"no number", "P : Q\n", 7, "7", {}, {}},
      {"count too large", "2147483648\nP : Q\n", 7, "7", {}, {}},
      {"count too small", "-2147483649\nP : Q\n", 7, "7", {}, {}},
      {"sign alone", "+\nP : Q\n", 7, "7", {}, {}},
      {"sign then blank", "- 1\nP : Q\n", 7, "7", {}, {}},
      {"hexadecimal reads as 0", "0x10\nP : Q\n", 7, "0", {}, {}},
      {"negative count", "-3\nP : Q\n", 7, "-3", {}, {}},
      {"largest count", "2147483647\nP : Q\nQ : P\n", 0, "2147483647", {"P", "Q", ""}, {"P", "Q"}},
      {"smallest count", "-2147483648\nP : Q\n", 0, "-2147483648", {}, {}},
      {"plus sign and white space before", " \n\t+2\nP : Q\nQ : P", 0, "2", {"P", "Q"}, {"P", "Q"}},
      {"count alone without line end", "3", 0, "3", {}, {}},
      {"count alone with line end", "3\n", 0, "3", {""}, {}},
      {"count followed by a line", "3 P : Q\nQ : P\n", 0, "3", {"P", "Q", ""}, {"P", "Q"}},
      {"count followed by blanks", "2  \nP : Q\nQ : P\n", 0, "2", {"", "P"}, {"P", "Q"}},
      {"empty lines skipped, blank line counts", "3\n\n\nP : Q\n \nQ : P\n", 0, "3", {"P", "", "Q"}, {"P", "Q"}},
      {"carriage returns at line ends", "2\r\nP : Q\r\n\r\nQ : P\r\n", 0, "2", {"P", "Q"}, {"P", "Q"}},
      {"carriage return at the end of the file counts", "2\nP : Q\n\r", 0, "2", {"P", ""}, {"P", "Q"}},
      {"last line without line feed", "5\nP : Q\nQ : P", 0, "5", {"P", "Q"}, {"P", "Q"}},
      {"more lines than the count", "1\nP : Q\nQ : R\n", 0, "1", {"P"}, {"P", "Q"}},
      {"NUL ends the line", std::string("2\nP : Q\0 R\nQ : P\n", 17), 0, "2", {"P", "Q"}, {"P", "Q"}},
      {"colon first", "1\n: P\n", 0, "1", {":"}, {"P"}},
      {"no colon, several colons", "2\nP Q R\nQ : : P\n", 0, "2", {"P", "Q"}, {"P", "Q", "R"}},
      {"comma is a name", "1\nP : Q, R\n", 0, "1", {"P"}, {"P", "Q", ",", "R"}},
      {"quoted names", "1\n\"New York\" : \"Los Angeles\"\n", 0, "1", {"\"New York\""},
       {"\"New York\"", "\"Los Angeles\""}},
  };
  for (const ReaderCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    std::ostringstream narration;
    Narration narrated(narration);
    EulerSolver solver(narrated);
    // A value set beforehand shows whether the header replaced it: the row "no number" still
    // announces 7, while "0x10" announces 0.
    solver.vertexCount = testCase.countBefore;
    std::istringstream file(testCase.file);
    solver.readGraph(file);
    const std::string text = narration.str();
    EXPECT_EQ(text.substr(0, text.find(" vertices\n")), "\nReading the adjacency information of " + testCase.header);
    // The cut before the row of asterisks keeps later text out of the headings; without a match
    // the whole text is searched.
    EXPECT_EQ(blockHeadings(text.substr(0, text.find("\n\n\n*****"))), testCase.blocks);
    EXPECT_EQ(solver.Vertices, testCase.vertices);
    // The count from the header does not survive the read: a header of 5 with P and Q below it
    // ends as 2.
    EXPECT_EQ(solver.vertexCount, static_cast<std::int32_t>(testCase.vertices.size()));
  }
}

TEST(ReadGraph, EchoesEveryEdgeInLineOrder) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  std::istringstream file("2\n: P Q\nP : P Q P, \"a b\"\n");
  solver.readGraph(file);
  const std::string text = narration.str();
  // A repeated neighbour is echoed each time, and the comma and the quoted name with its blank are
  // single tokens. The line that starts with a colon is echoed under the name ":".
  EXPECT_NE(text.find("\nEdges incident on vertex :\n(:,P)\n(:,Q)\n\nEdges incident on vertex P\n"
                      "(P,P)\n(P,Q)\n(P,P)\n(P,,)\n(P,\"a b\")\n\n\n\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(solver.Vertices, (Names{"P", "Q", ",", "\"a b\""}));
  EXPECT_TRUE(testsupport::hasEntry(solver.AdjacencyInfo, ":"));
}

TEST(ReadGraph, RedefinitionAfterAnEmptyListIsSilentAndStillReplaces) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  std::istringstream file("3\nP :\nP : Q\nP :\n");
  solver.readGraph(file);
  const std::string text = narration.str();
  // Equal positions would also result from no match at all; the next check rules that out by
  // finding the message after (P,Q).
  EXPECT_EQ(text.find("Redefinition"), text.rfind("Redefinition"));  // once, before the third line
  EXPECT_NE(text.find("(P,Q)\nRedefinition of the adjacent vertices of vertex P\n"), std::string::npos);
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "P"), Names{});
}

TEST(ReadGraph, UsesOnlyTheFirst500TokensOfALine) {
  std::string line = "1\nhub :";
  for (int i = 0; i < 600; ++i) line += " n" + std::to_string(i);
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  std::istringstream file(line);
  solver.readGraph(file);
  // 500 tokens: the vertex, the colon and 498 neighbours.
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "hub").size(), 498u);
  // The numbering starts at n0, so the 498th neighbour is n497; n498 to n599 are dropped.
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "hub").back(), "n497");
}

TEST(ReadGraphFile, SecondFileReplacesTheFirstAndAnUnopenableOneChangesNothing) {
  std::ostringstream narration;
  Narration narrated(narration);
  EulerSolver solver(narrated);
  ASSERT_TRUE(solver.readGraphFile(fixturePath("three_vertices/three_vertices.txt")));
  ASSERT_TRUE(solver.readGraphFile(fixturePath("one_sided/one_sided.txt")));
  EXPECT_EQ(solver.Vertices, (Names{"a", "b", "c"}));
  EXPECT_FALSE(testsupport::hasEntry(solver.AdjacencyInfo, "P"));

  // Taken after both good reads, so that a failed open can be shown to add nothing to the
  // narration.
  const std::string before = narration.str();
  EXPECT_FALSE(solver.readGraphFile(fixturePath("no-such-file.txt")));
  // On Linux a directory can be opened for reading and fails only once it is read, which makes
  // this a different case from the missing file.
  EXPECT_FALSE(solver.readGraphFile(TEST_DATA_DIR));  // a directory
  EXPECT_EQ(narration.str(), before);
  EXPECT_EQ(solver.Vertices, (Names{"a", "b", "c"}));
  EXPECT_EQ(testsupport::namesIn(solver.AdjacencyInfo, "b"), (Names{"a", "c"}));
  EXPECT_EQ(solver.vertexCount, 3);
  EXPECT_EQ(solver.edgeCount, 3);
}

}  // namespace
