// eulerdraw -T html: the steps of the page against eulersolver's narration, and the data of the
// page against names that would end a script element.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "escaping.h"
#include "graphviz.h"
#include "pagesteps.h"
#include "pagewriter.h"
#include "picture.h"
#include "searchrun.h"
#include "../testsupport.h"

namespace {

struct Narrated {
  SearchTrace trace;
  std::string narration;
};

Narrated narrated(const std::string& path) {
  Narrated result;
  NarrationText narration(NarrationText::noLimit);
  EXPECT_TRUE(narrateGraphFile(path, result.trace, narration)) << path;
  EXPECT_FALSE(narration.overLimit());
  result.narration = std::move(narration.text());
  return result;
}

// The kinds of the steps, a letter each, with a count for a run of edges: "R3 V L B E3 O".
std::string kindsOf(const std::vector<PageStep>& steps) {
  const char* const letters = "RVLBEXSO";
  std::string kinds;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const char letter = letters[static_cast<int>(steps[k].kind)];
    std::size_t run = 1;
    while (k + 1 < steps.size() && steps[k + 1].kind == steps[k].kind && (letter == 'E' || letter == 'R')) {
      ++run;
      ++k;
    }
    if (!kinds.empty()) kinds += ' ';
    kinds += letter;
    if (letter == 'E' || letter == 'R') kinds += std::to_string(run);
  }
  return kinds;
}

// What eulersolver prints when it is given the graph file `path`.
std::string printedFor(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  char pattern[] = "/tmp/eulerdraw-page-test-XXXXXX";
  const std::string output = std::string(mkdtemp(pattern)) + "/output";
  const std::string command = "cd '" + path.substr(0, slash) + "' && echo '" + path.substr(slash + 1) + "' | '" +
                              EULERSOLVER_PROGRAM "' > '" + output + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const std::string printed = testsupport::readWholeFile(output);
  std::remove(output.c_str());
  std::remove(output.substr(0, output.rfind('/')).c_str());
  return printed;
}

// Each fixture's narration is what eulersolver prints after its prompt, and the steps cut it into
// parts that follow one another without a gap and together make all of it.
TEST(PageSteps, TheirNarrationLinesJoinedAreEulersolversNarration) {
  struct Row {
    std::string graph, kinds;
  };
  const std::string examples = EXAMPLES_DIR;
  const std::vector<Row> rows = {
      {examples + "/stitches.txt", "R9 V L B E3 X E3 S X E3 S X E3 S O"},
      {examples + "/koenigsberg.txt", "R4 V L B E4 O"},
      {examples + "/triangle.txt", "R3 V L B E3 O"},
      {examples + "/one_way.txt", ""},
      {examples + "/multigraph.txt", ""},
      {examples + "/cities.txt", ""},
      {testsupport::caseGraph("empty"), "V L O"},
      {testsupport::caseGraph("no_edges"), ""},
      {testsupport::caseGraph("first_vertex_alone"), "R4 V L B O"},
      {testsupport::caseGraph("later_walk_fails"), ""},
      {examples + "/two_triangles.txt", ""},
      // A line read twice for one vertex, and a line without any name.
      {testsupport::caseGraph("redefinition"), ""},
  };
  const std::string prompt = "Read a graph from the file:";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.graph);
    const Narrated search = narrated(row.graph);
    const std::string output = printedFor(row.graph);
    ASSERT_EQ(output.compare(0, prompt.size(), prompt), 0);
    EXPECT_EQ(output.substr(prompt.size(), search.narration.size()), search.narration);
    // Then the report, and the next prompt, at which the input ends.
    const std::string name = row.graph.substr(row.graph.rfind('/') + 1);
    EXPECT_EQ(output, prompt + search.narration + consoleReport(search.trace, name) + prompt + "\n");

    const std::vector<std::string_view> lines = narrationLines(search.narration);
    const std::vector<PageStep> steps = pageSteps(search.trace, lines.size());
    if (!row.kinds.empty()) {
      EXPECT_EQ(kindsOf(steps), row.kinds);
    }
    std::string joined;
    std::size_t next = 0;
    for (const PageStep& step : steps) {
      EXPECT_EQ(step.firstLine, next);
      next = step.endLine;
      for (std::size_t line = step.firstLine; line < step.endLine; ++line) {
        joined.append(lines[line].data(), lines[line].size()).push_back('\n');
      }
    }
    EXPECT_EQ(next, lines.size());
    EXPECT_EQ(joined, search.narration);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().kind, PageStep::Kind::outcome);
  }
}

// Where each walk's steps lie in the narration of stitches.txt: the listing of a walk at its last
// edge, its stitch after, and the solution growing walk by walk.
TEST(PageSteps, AWalkIsListedAtItsLastEdgeAndStitchedAfter) {
  const Narrated search = narrated(std::string(EXAMPLES_DIR) + "/stitches.txt");
  const std::vector<std::string_view> lines = narrationLines(search.narration);
  const std::vector<PageStep> steps = pageSteps(search.trace, lines.size());
  const auto first = [&](std::size_t step) { return std::string(lines[steps[step].firstLine]); };
  // The last line of a step that is not empty.
  const auto last = [&](std::size_t step) {
    std::size_t line = steps[step].endLine;
    while (line > steps[step].firstLine + 1 && lines[line - 1].empty()) --line;
    return std::string(lines[line - 1]);
  };
  // Steps from 0: 9 lines read, report, lists, begin, 3 edges, then examination, edges and stitch.
  EXPECT_EQ(last(0), "(a,c)");
  EXPECT_EQ(last(9), "\tYes. All vertices have even vertex degrees.");
  EXPECT_EQ(first(10), "");
  EXPECT_EQ(last(10), "  h  d");
  EXPECT_EQ(first(11), "");
  EXPECT_EQ(last(11), "as an initial solution circuit.");
  EXPECT_EQ(steps[12].firstLine, steps[12].endLine) << "the first walk is silent";
  EXPECT_EQ(last(15), "using the remaining unused edges.");
  EXPECT_EQ(first(18), "************************************************");
  EXPECT_EQ(last(18), "  Vertex#3=c");
  EXPECT_EQ(steps[19].endLine - steps[19].firstLine, 3u);
  EXPECT_EQ(lines[steps[19].firstLine + 1], "*Let's stitch the new curcit into the current circuit solution");
  struct Expected {
    std::size_t step, walk, taken, inSolution, index;
  };
  for (const Expected& row : std::vector<Expected>{
           {11, 0, 0, 0, 0}, {13, 0, 2, 0, 0}, {15, 1, 0, 1, 1}, {19, 1, 3, 2, 1}, {25, 3, 0, 3, 8}, {30, 3, 3, 4, 0}}) {
    SCOPED_TRACE(row.step);
    EXPECT_EQ(steps[row.step].walk, row.walk);
    EXPECT_EQ(steps[row.step].taken, row.taken);
    EXPECT_EQ(steps[row.step].inSolution, row.inSolution);
    EXPECT_EQ(steps[row.step].index, row.index);
  }
}

TEST(PageData, JsonStringsCannotEndTheScriptElement) {
  struct Row {
    std::string text, json;
  };
  const std::vector<Row> rows = {
      {"a", "\"a\""},
      {"</script><!--", "\"\\u003c/script\\u003e\\u003c!--\""},
      {"say \"hi\" \\N &amp;", "\"say \\\"hi\\\" \\\\N \\u0026amp;\""},
      {"\tIn total\n", "\"\\tIn total\\n\""},
      // Shown as the labels show them, so that the escapes' backslashes are escaped in turn.
      {"line\xE2\x80\xA8" "para\xE2\x80\xA9", "\"line\\\\u2028para\\\\u2029\""},
      {"K\xC3\xB6ln \xE2\x80\x93", "\"K\xC3\xB6ln \xE2\x80\x93\""},
      {"K\xF6ln\x01\x7F", "\"K\\\\xF6ln\\\\x01\\\\x7F\""},
  };
  for (const Row& row : rows) EXPECT_EQ(escaping::jsonString(row.text), row.json) << row.text;
}

// The page of hostile names: its data holds no markup at all, and only the page's own two
// script elements end.
TEST(PageData, HostileNamesStayInsideTheData) {
  const Narrated search = narrated(testsupport::caseGraph("hostile_page"));
  std::ostringstream page;
  writePage(makePicture(search.trace, "</script>.txt"), search.trace, search.narration, "<svg></svg>", page);
  const std::string html = page.str();
  const std::string open = "<script type=\"application/json\" id=\"search\">";
  const std::size_t start = html.find(open);
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = html.find("</script>", start);
  const std::string data = html.substr(start + open.size(), end - start - open.size());
  EXPECT_EQ(data.find_first_of("<>&"), std::string::npos);
  EXPECT_EQ(data.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_NE(data.find("\"names\":[\"\\\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\\\"\","
                      "\"\\\"\\u003c!--x\\\\u2028y\\\"\","),
            std::string::npos);
  std::size_t ends = 0;
  for (std::size_t at = html.find("</script"); at != std::string::npos; at = html.find("</script", at + 1)) ++ends;
  EXPECT_EQ(ends, 2u);
  EXPECT_NE(html.find("<title>&lt;/script&gt;.txt: "), std::string::npos);
}

// The script colours a walk by the class w0, w1, ... that its number gives modulo the count in the
// data, and the style has a rule in the walk's colour, and its numbers' shade, for each of those
// classes and no more; each walk's data names its colour and pattern for the list of walks.
TEST(PageData, TheWalksClassesAreTheStylesColours) {
  const Narrated search = narrated(std::string(EXAMPLES_DIR) + "/stitches.txt");
  std::ostringstream page;
  writePage(makePicture(search.trace, "stitches.txt"), search.trace, search.narration, "<svg></svg>", page);
  const std::string html = page.str();
  EXPECT_NE(html.find(",\"walkColours\":" + std::to_string(walkColourCount) + ","), std::string::npos);
  for (std::size_t walk = 0; walk < walkColourCount; ++walk) {
    SCOPED_TRACE(walk);
    const std::string rule = ".stepping .edge.w" + std::to_string(walk);
    EXPECT_NE(html.find(rule + " path { stroke: " + walkColour(walk) + "; }\n"), std::string::npos);
    EXPECT_NE(html.find(rule + " text { fill: " + walkLook(walk).number + "; }\n"), std::string::npos);
  }
  for (std::size_t walk = 0; walk < search.trace.walks.size(); ++walk) {
    EXPECT_NE(html.find(std::string(",\"colour\":\"") + walkColour(walk) + "\",\"pattern\":\"" + walkLook(walk).pattern +
                        "\",\"width\":3}"),
              std::string::npos);
  }
  EXPECT_EQ(html.find(".edge.w" + std::to_string(walkColourCount) + " "), std::string::npos);
}

// The narration of the page is held up to a limit: past it, what is held is a beginning of the
// narration, cut at the end of a line, and the narration says it was cut.
TEST(PageNarration, StopsAtItsLimit) {
  const std::string path = std::string(EXAMPLES_DIR) + "/stitches.txt";
  const std::string whole = narrated(path).narration;
  struct Row {
    std::size_t limit;
    bool over;
  };
  for (const Row& row : {Row{1000, true}, Row{whole.size() - 1, true}, Row{whole.size(), false}}) {
    SCOPED_TRACE(row.limit);
    SearchTrace trace;
    NarrationText narration(row.limit);
    EXPECT_TRUE(narrateGraphFile(path, trace, narration));
    EXPECT_EQ(narration.overLimit(), row.over);
    const std::string& text = narration.text();
    EXPECT_LE(text.size(), row.limit);
    EXPECT_EQ(whole.compare(0, text.size(), text), 0);
    if (row.over) {
      EXPECT_LT(text.size(), whole.size());
      EXPECT_EQ(text.back(), '\n');
    }
  }
}

// A narration that cannot be held for want of memory is a failure, never a page of its beginning.
TEST(PageNarration, OutOfMemoryIsAFailure) {
  class MemoryRunsOut : public NarrationText {
   public:
    MemoryRunsOut() : NarrationText(noLimit) {}

   protected:
    void append(const char* bytes, std::size_t count) override {
      if (text().size() + count > 2000) throw std::bad_alloc();
      NarrationText::append(bytes, count);
    }
  };
  SearchTrace trace;
  MemoryRunsOut narration;
  EXPECT_THROW(narrateGraphFile(std::string(EXAMPLES_DIR) + "/stitches.txt", trace, narration), std::bad_alloc);
  EXPECT_FALSE(narration.overLimit());
}

// A page whose narration passes 50 MB is refused unless --force is given: a vertex with a name of
// 110 kB and 498 edges to one neighbour, each edge a line of narration with the name.
TEST(PageProgram, RefusesANarrationOfMoreThan50MBUnlessForced) {
  if (!canRender()) GTEST_SKIP() << "built without Graphviz";
  const std::string name = "\"" + std::string(110'000, 'A') + "\"";
  std::string graph = "1\n" + name + " :";
  for (int edge = 0; edge < 498; ++edge) graph += " b";
  testsupport::ScratchDirectory scratch;
  scratch.write("graph.txt", graph + "\n");
  const auto run = [&](const std::string& arguments) {
    const std::string command = "cd '" + scratch.path + "' && '" EULERDRAW_PROGRAM "' -T html -o page.html " + arguments +
                                " graph.txt 2> errors";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(""), 1);
  EXPECT_EQ(testsupport::readWholeFile(scratch.file("errors")),
            "eulerdraw: the narration of graph.txt is more than 50 MB, more than a page can hold; use -T svg, or "
            "--force to write the page anyway\n");
  EXPECT_FALSE(std::ifstream(scratch.file("page.html")).good());

  EXPECT_EQ(run("--force"), 0);
  EXPECT_EQ(testsupport::readWholeFile(scratch.file("errors")), "");
  const std::string page = testsupport::readWholeFile(scratch.file("page.html"));
  EXPECT_GT(page.size(), 50'000'000u);
  EXPECT_NE(page.find(escaping::jsonString("(" + name + ",b)")), std::string::npos);
  EXPECT_EQ(page.compare(page.size() - 8, 8, "</html>\n"), 0);
}

// Searches of every outcome: stitches, a walk that does not close, repeated edges and a loop,
// lists that the repair completed, a graph in two parts.
std::vector<std::string> searchedFixtures() {
  const std::string examples = EXAMPLES_DIR;
  return {examples + "/stitches.txt", examples + "/koenigsberg.txt", examples + "/multigraph.txt",
          examples + "/one_way.txt", examples + "/two_triangles.txt", testsupport::caseGraph("later_walk_fails"),
          testsupport::caseGraph("first_vertex_alone"), testsupport::caseGraph("empty"), testsupport::caseGraph("house")};
}

// The list of `vertex` once the edges marked in `taken` have been, as the page reads it.
std::vector<std::size_t> listLeft(const SearchTrace& trace, const std::vector<std::vector<std::size_t>>& removing,
                                  const std::vector<bool>& taken, std::size_t vertex) {
  std::vector<std::size_t> left;
  const std::vector<std::size_t>& list = trace.vertices[vertex].neighbors;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (removing[vertex][k] == noEdge || !taken[removing[vertex][k]]) left.push_back(list[k]);
  }
  return left;
}

// At every step the walk leaves its vertex by the last entry that the steps before left in its
// list, and each step removes one entry at each end, naming the other end: two of a loop's list.
TEST(PageLists, EveryStepLeavesByTheLastEntryLeftAndRemovesOneAtEachEnd) {
  for (const std::string& graph : searchedFixtures()) {
    SCOPED_TRACE(graph);
    const Narrated search = narrated(graph);
    const Picture picture = makePicture(search.trace, graph);
    const std::vector<std::vector<std::size_t>> removing = removingEdges(search.trace, picture);
    ASSERT_EQ(removing.size(), search.trace.vertices.size());
    std::vector<std::size_t> removedBy(picture.edges.size(), 0);
    for (std::size_t vertex = 0; vertex < removing.size(); ++vertex) {
      ASSERT_EQ(removing[vertex].size(), search.trace.vertices[vertex].neighbors.size());
      for (std::size_t k = 0; k < removing[vertex].size(); ++k) {
        const std::size_t edge = removing[vertex][k];
        if (edge == noEdge) continue;
        ++removedBy[edge];
        const Picture::Edge& ends = picture.edges[edge];
        const std::size_t other = ends.tail == vertex ? ends.head : ends.tail;
        EXPECT_TRUE(ends.tail == vertex || ends.head == vertex);
        EXPECT_EQ(search.trace.vertices[vertex].neighbors[k], other);
      }
    }
    std::vector<bool> taken(picture.edges.size(), false);
    for (std::size_t walk = 0; walk < search.trace.walks.size(); ++walk) {
      const std::vector<std::size_t>& vertices = search.trace.walks[walk].vertices;
      for (std::size_t step = 0; step + 1 < vertices.size(); ++step) {
        const std::vector<std::size_t> left = listLeft(search.trace, removing, taken, vertices[step]);
        ASSERT_FALSE(left.empty());
        EXPECT_EQ(left.back(), vertices[step + 1]);
        const std::size_t edge = picture.walkEdges[walk][step];
        EXPECT_EQ(removedBy[edge], 2u);
        taken[edge] = true;
      }
    }
    for (std::size_t edge = 0; edge < picture.edges.size(); ++edge) {
      if (!taken[edge]) {
        EXPECT_EQ(removedBy[edge], 0u) << "edge " << edge;
      }
    }
  }
}

// A step takes the last entry of its vertex's list but, as the solver does, removes the first
// entry of that name from it: here d lists a twice, and the step from d to a leaves "c a".
TEST(PageLists, AStepRemovesTheFirstEntryOfTheNameItLeftBy) {
  char pattern[] = "/tmp/eulerdraw-lists-test-XXXXXX";
  const std::string path = std::string(mkdtemp(pattern)) + "/twice.txt";
  std::ofstream(path) << "4\na : d c d b\nb : d a\nc : d a\nd : a c b a\n";
  const Narrated search = narrated(path);
  std::remove(path.c_str());
  std::remove(pattern);
  const Picture picture = makePicture(search.trace, "twice.txt");
  ASSERT_EQ(search.trace.walks.size(), 1u);
  // The vertices are a d c b, in the order in which the file first names them.
  const std::vector<std::size_t> walk = {0, 3, 1, 0, 1, 2, 0};  // a b d a d c a
  ASSERT_EQ(search.trace.walks[0].vertices, walk);
  const std::vector<std::vector<std::size_t>> removing = removingEdges(search.trace, picture);
  std::vector<bool> taken(picture.edges.size(), false);
  const std::vector<std::vector<std::size_t>> listsOfD = {{0, 2, 3, 0}, {0, 2, 0}, {2, 0}, {2}, {}, {}};
  for (std::size_t step = 0; step < listsOfD.size(); ++step) {
    SCOPED_TRACE(step);
    taken[picture.walkEdges[0][step]] = true;
    EXPECT_EQ(listLeft(search.trace, removing, taken, 1), listsOfD[step]);
  }
}

// The solution after n walks, the entries of the stitched solution of at most n, is a path whose
// edges join its vertices in turn, of one more vertex than the edges of those walks; with every
// walk in, it is the circuit that the solver found.
TEST(PageSolution, AfterEachWalkItIsAPathAndAtTheEndTheSolversCircuit) {
  for (const std::string& graph : searchedFixtures()) {
    SCOPED_TRACE(graph);
    const Narrated search = narrated(graph);
    const Picture picture = makePicture(search.trace, graph);
    const StitchedSolution stitched = stitchedSolution(search.trace, picture);
    ASSERT_EQ(stitched.vertexSince.size(), stitched.vertices.size());
    ASSERT_EQ(stitched.edgeSince.size(), stitched.edges.size());
    const std::vector<SearchTrace::Walk>& walks = search.trace.walks;
    std::size_t edges = 0;
    std::vector<std::size_t> vertices;
    for (std::size_t count = 1; count <= walks.size() && (count == 1 || walks[count - 1].closed); ++count) {
      SCOPED_TRACE(count);
      edges += walks[count - 1].vertices.size() - 1;
      vertices.clear();
      std::vector<std::size_t> path;
      for (std::size_t k = 0; k < stitched.vertices.size(); ++k) {
        if (stitched.vertexSince[k] <= count) vertices.push_back(stitched.vertices[k]);
      }
      for (std::size_t k = 0; k < stitched.edges.size(); ++k) {
        if (stitched.edgeSince[k] <= count) path.push_back(stitched.edges[k]);
      }
      ASSERT_EQ(path.size(), edges);
      ASSERT_EQ(vertices.size(), edges + 1);
      for (std::size_t k = 0; k < path.size(); ++k) {
        const Picture::Edge& edge = picture.edges[path[k]];
        EXPECT_TRUE((edge.tail == vertices[k] && edge.head == vertices[k + 1]) ||
                    (edge.head == vertices[k] && edge.tail == vertices[k + 1]))
            << "edge " << k;
      }
    }
    if (search.trace.outcome == SearchTrace::Outcome::eulerCircuit) {
      EXPECT_EQ(vertices, search.trace.circuit);
    }
  }
}

}  // namespace
