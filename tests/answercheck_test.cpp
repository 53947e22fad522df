/*
 * Judges walks written as text against graphs written as text, and compares the verdict, put into
 * one line of words, with the line expected. The tables of small graphs go through verdictLine,
 * which reads the graph into a solver, builds the check on that solver and hands it the answer in
 * blocks. The last test takes graph files from two directories instead, lets a separate solver
 * search them, and demands that the verdict on the search's result agree with whether the search
 * succeeded. In both ways the graph is read before the check is built, and the solver outlives the
 * check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "answercheck.h"
#include "eulersolver.h"
#include "testsupport.h"

namespace {

// The line eulercheck writes after the answer's name and colon, for the walk `answer` in the
// graph of the graph file text `graph`.
std::string verdictLine(const std::string& graph, const std::string& answer, bool acceptTrails) {
  // The solver needs a narration to write to; with the sink nothing() its account is dropped, and
  // the verdict alone is tested.
  Narration silent(NarrationSink::nothing());
  EulerSolver solver(silent);
  std::istringstream graphFile(graph);
  solver.readGraph(graphFile);
  AnswerCheck check(solver, acceptTrails);
  // An arrow → is three bytes of UTF-8, so a block of 7 bytes can end inside it and the next block
  // has to continue it.
  std::istringstream answerFile(answer);
  BufferedInput input(answerFile, 7);  // small blocks: names and arrows cut across them
  const AnswerVerdict verdict = check.judge(input);
  const std::string walk = acceptTrails ? "Euler trail" : "Euler circuit";
  // The words follow verdict.closed, not acceptTrails: a closed walk is called a circuit even
  // where trails are accepted.
  if (verdict.right) return verdict.closed ? "an Euler circuit" : "an Euler trail";
  // Here the words follow acceptTrails instead, since the fault is measured against what was asked
  // for. graphFault chooses between blaming the graph and blaming the walk.
  return (verdict.graphFault ? "the graph has no " + walk + ": " : "not an " + walk + ": ") + verdict.fault;
}

// The answer is a std::string because some rows hold a zero byte, which needs a length given with
// it. The graph is a plain C string, so its text would end at a zero byte.
struct AnswerCase {
  const char* name;
  const char* graph;
  std::string answer;
  bool trail;
  std::string expected;
};

// A count of zero or less gives an empty string. With "→" and 64 it makes 192 bytes, which spread
// over many blocks of 7.
std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int k = 0; k < times; ++k) all += text;
  return all;
}

// A triangle a-b-c, with b-c listed at b alone, and a double edge a-d and a loop at d beside it.
const char* const square = "4\na : b c d d\nb : a c\nc : a\nd : a a d d\n";
// The same names quoted, UTF-8 among them.
const char* const quoted = "2\n\"Zürich HB\" : \"Genève\" \"Genève\"\n\"Genève\" : \"Zürich HB\" \"Zürich HB\"\n";
// A path a-b-c: two vertices of odd degree.
const char* const path = "3\na : b\nb : a c\nc : b\n";

// Where the graph itself rules out the walk asked for, the expected line names the graph's fault
// and not the answer's. On the path a-b-c, the answer a b c also fails to close, yet the two odd
// vertices are what is reported.
TEST(AnswerCheck, JudgesEachKindOfWalk) {
  // The graph square has six edges: a-b, b-c, c-a, a-d twice, and one loop at d, because a loop
  // takes two entries in its vertex's list. A circuit therefore names seven vertices, as a b c a d
  // d a does. The closed walk b c a b takes three edges and leaves a-d, a-d and d-d.
  const std::vector<AnswerCase> cases = {
      {"a circuit through the repaired edge, the double edge and the loop", square, "a b c a d d a", false,
       "an Euler circuit"},
      {"the same walk backwards, over lines, with commas and arrows", square, "a -> d,\n→d→a - c ->\nb\r\n , a\n",
       false, "an Euler circuit"},
      {"arrows standing against the names", square, "a->b→c->a->d→d->a", false, "an Euler circuit"},
      {"a name with many arrows against it", square, "a" + repeated("→", 64) + "b c a d d a", false, "an Euler circuit"},
      {"a name longer than any vertex's, and what follows it unread", square, repeated("x", 2000) + " a b c a d d a",
       false, "not an Euler circuit: name 1, " + repeated("x", 200) + "…, is not a vertex of the graph"},
      {"quoted UTF-8 names", quoted, "\"Zürich HB\" → \"Genève\" → \"Zürich HB\"", false, "an Euler circuit"},
      {"a quoted name written without its quotation marks", quoted, "Zürich HB", false,
       "not an Euler circuit: name 1, Z, is not a vertex of the graph"},
      {"a name the graph lacks", square, "a b x", false, "not an Euler circuit: name 3, x, is not a vertex of the graph"},
      {"a name that is no UTF-8", square, "a b \xFF\xFE", false,
       "not an Euler circuit: name 3, \\xFF\\xFE, is not a vertex of the graph"},
      {"a step that is no edge", square, "a b d", false, "not an Euler circuit: step 2, from b to d, is not an edge of the graph"},
      {"an edge used twice", square, "a b a", false,
       "not an Euler circuit: step 2, from b to a, takes the edge a-b a 2nd time; the graph has it once"},
      {"the double edge used three times", square, "a d a d a", false,
       "not an Euler circuit: step 3, from a to d, takes the edge a-d a 3rd time; the graph has it twice"},
      {"the loop used twice", square, "a d d d", false,
       "not an Euler circuit: step 3, from d to d, takes the loop at d a 2nd time; the graph has it once"},
      {"a walk that does not close", square, "a b c a d d", false,
       "not an Euler circuit: it ends at d, not at a where it began"},
      {"a closed walk that leaves edges", square, "b c a b", false,
       "not an Euler circuit: it leaves 3 edges unused: a-d, a-d, d-d"},
      {"an empty answer", square, "", false, "not an Euler circuit: it names no vertex"},
      {"separators alone", square, " , -> → -\n\n", false, "not an Euler circuit: it names no vertex"},
      {"a zero byte", square, std::string("a b\0c", 5), false, "not an Euler circuit: a zero byte follows name 2; an answer is text"},
      {"a zero byte first", square, std::string(" ,\0a", 4), false,
       "not an Euler circuit: a zero byte comes before its first name; an answer is text"},
      {"a trail between the odd vertices", path, "a b c", true, "an Euler trail"},
      {"a trail that is not asked for", path, "a b c", false,
       "the graph has no Euler circuit: 2 vertices have odd degree: a (degree 1), c (degree 1)"},
      {"a trail that leaves an edge", path, "a b", true, "not an Euler trail: it leaves 1 edge unused: b-c"},
      {"a circuit where trails are accepted", square, "a b c a d d a", true, "an Euler circuit"},
      {"four odd vertices", "4\na : b c d\nb : a\nc : a\nd : a\n", "a b", true,
       "the graph has no Euler trail: 4 vertices have odd degree: a (degree 3), b (degree 1), c (degree 1), d (degree 1)"},
      {"two parts", "6\na : b c\nb : a c\nc : a b\nd : e f\ne : d f\nf : d e\ng\n", "a b c a", false,
       "the graph has no Euler circuit: its edges form 2 parts that do not meet: one through a, one through d"},
      {"a double edge listed twice at one end only", "2\na : b b\nb :\n", "a b a", false,
       "the graph has no Euler circuit: 1 vertex has odd degree: b (degree 1)"},
      {"lists that disagree with even degrees", "3\na : b b c c\nb : a c\nc : a a b a\n", "a b c a", false,
       "the graph has no Euler circuit: a lists b twice but b lists a once"},
      {"a vertex that lists itself once, where the search counts its edges down to none", "2\nd d\nb : a\n", "d d",
       false, "the graph has no Euler circuit: 3 vertices have odd degree: d (degree 1), b (degree 1), a (degree 1)"},
      {"a loop listed three times among even degrees", "2\na : a a a b\nb : a b b b\n", "a a b a", false,
       "the graph has no Euler circuit: a lists itself 3 times, and a loop is listed twice"},
      {"no edges", "2\na\nb\n", "a", false, "the graph has no Euler circuit: it has no edges"},
      {"an empty graph file", "", "a", false, "the graph has no Euler circuit: it has no edges"},
  };
  for (const AnswerCase& row : cases) {
    // The rows share one EXPECT_EQ, so the trace is what tells which row failed. The loop goes on
    // after a failure.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(verdictLine(row.graph, row.answer, row.trail), row.expected);
  }
}

TEST(AnswerCheck, NamesTheFirstFewOfManyUnusedEdgesAndOddVertices) {
  // The hub h has degree 6, which is even, so it is missing from the list. Its six leaves are odd:
  // the count says 6, five are named and dots stand for the last.
  EXPECT_EQ(verdictLine("7\nh : a b c d e f\na : h\nb : h\nc : h\nd : h\ne : h\nf : h\n", "a h", false),
            "the graph has no Euler circuit: 6 vertices have odd degree: a (degree 1), b (degree 1), c (degree 1), "
            "d (degree 1), e (degree 1), ...");
  // The answer takes both a-b edges of six. The four left over are few enough to be named in full,
  // without dots.
  EXPECT_EQ(verdictLine("4\na : b b c c d d\nb : a a\nc : a a\nd : a a\n", "a b a", false),
            "not an Euler circuit: it leaves 4 edges unused: a-c, a-c, a-d, a-d");
}

// A line of names longer than the pieces that the tokenizer is handed is read whole: the names
// that the pieces cut through too.
TEST(AnswerCheck, ReadsALongLineOfNames) {
  std::string answer;
  const int vertices = 1000;
  std::ostringstream graph;
  graph << vertices << '\n';
  for (int v = 0; v < vertices; ++v) {
    // Each vertex lists its successor and its predecessor on a cycle. Adding the number of
    // vertices before taking one away keeps the remainder from going negative: v0 lists v1 and,
    // from 999 % 1000, v999.
    graph << 'v' << v << " : v" << (v + 1) % vertices << " v" << (v + vertices - 1) % vertices << '\n';
  }
  // One round is 12 bytes, so the answer is a single line of 12000 bytes. Its second step already
  // goes back over v0-v1, which the cycle has once.
  for (int round = 0; round < 1000; ++round) answer += "v0 -> v1 -> ";
  EXPECT_EQ(verdictLine(graph.str(), answer, false),
            "not an Euler circuit: step 2, from v1 to v0, takes the edge v0-v1 a 2nd time; the graph has it once");
  answer.clear();
  // The loop includes v = 1000, which is written as v0 again: 1001 names make 1000 steps and close
  // the walk. No blank stands in the line, so commas and arrows alone part the names, and an arrow
  // is left at the end.
  for (int v = 0; v <= vertices; ++v) answer += "v" + std::to_string(v % vertices) + (v % 3 == 0 ? "," : "→");
  EXPECT_EQ(verdictLine(graph.str(), answer, false), "an Euler circuit");
}

}  // namespace

// What eulersolver finds, eulercheck accepts, and where eulersolver finds no circuit, eulercheck
// says that the graph has none: for every graph file of the examples and the fixtures. Only where
// the search starts at a vertex without edges does it find none in a graph that has one.
TEST(AnswerCheck, AcceptsTheCircuitsThatTheSearchFinds) {
  std::vector<std::string> graphs;
  // The order in which a directory is listed is not specified. That does no harm, as each graph is
  // judged by itself.
  for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() == ".txt") graphs.push_back(entry.path().string());
  }
  for (const auto& entry : std::filesystem::directory_iterator(TEST_DATA_DIR)) {
    // A fixture directory abcde holds its graph as abcde/abcde.txt. Entries without such a file
    // are passed over.
    const std::filesystem::path graph = entry.path() / (entry.path().filename().string() + ".txt");
    if (std::filesystem::exists(graph)) graphs.push_back(graph.string());
  }
  for (const std::string& graph : graphs) {
    SCOPED_TRACE(graph);
    Narration silent(NarrationSink::nothing());
    EulerSolver solver(silent);
    // An ASSERT leaves the whole test, so a file that cannot be read also ends the run over the
    // remaining graphs.
    ASSERT_TRUE(solver.readGraphFile(graph));
    AnswerCheck check(solver, false);
    Circuit circuit;
    Narration silentToo(NarrationSink::nothing());
    // The search gets a solver of its own, so that the graph on which the check was built stays as
    // it was read.
    EulerSolver search(silentToo);
    const bool found = search.solveGraphFile(graph, circuit);
    std::string answer;
    for (const VertexName& name : circuit) answer += name + "\n";
    std::istringstream answerFile(answer);
    BufferedInput input(answerFile, 1 << 16);
    const AnswerVerdict verdict = check.judge(input);
    // This works both ways: a circuit that was found must be accepted, and what is left in the
    // answer after a failed search must be refused.
    EXPECT_EQ(verdict.right, found) << verdict.fault;
    // The test for an empty graph comes first because idAt(0) needs a vertex to exist.
    const bool startsAlone = !solver.Vertices.empty() && solver.AdjacencyInfo.degree(solver.Vertices.idAt(0)) == 0;
    // If the first vertex has no edges, the search fails even where the rest of the graph has a
    // circuit. The graph is then not at fault, so graphFault is not demanded.
    if (!found && !startsAlone) {
      EXPECT_TRUE(verdict.graphFault) << verdict.fault;
    }
  }
}
