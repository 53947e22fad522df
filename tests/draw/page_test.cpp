// eulerdraw -T html: the steps of the page against eulersolver's narration, and the data of the
// page against names that would end a script element.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dotwriting.h"
#include "drawing.h"
#include "page.h"
#include "picture.h"
#include "../testsupport.h"

namespace {

struct Narrated {
  SearchTrace trace;
  std::string narration;
};

Narrated narrated(const std::string& path) {
  Narrated result;
  EXPECT_TRUE(narrateGraphFile(path, result.trace, result.narration)) << path;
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
  const std::string examples = EXAMPLES_DIR, outcomes = OUTCOMES_DIR;
  const std::vector<Row> rows = {
      {examples + "/stitches.txt", "R9 V L B E3 X E3 S X E3 S X E3 S O"},
      {examples + "/koenigsberg.txt", "R4 V L B E4 O"},
      {examples + "/triangle.txt", "R3 V L B E3 O"},
      {examples + "/one_way.txt", ""},
      {examples + "/multigraph.txt", ""},
      {examples + "/cities.txt", ""},
      {outcomes + "/empty.txt", "V L O"},
      {outcomes + "/no_edges.txt", ""},
      {outcomes + "/first_vertex_alone.txt", "R4 V L B O"},
      {outcomes + "/later_walk_fails.txt", ""},
      {outcomes + "/two_triangles.txt", ""},
      // A line read twice for one vertex, and a line without any name.
      {std::string(TEST_DATA_DIR) + "/redefinition.txt", ""},
  };
  const std::string prompt = "Read a graph from the file:";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.graph);
    const Narrated search = narrated(row.graph);
    const std::string output = printedFor(row.graph);
    ASSERT_EQ(output.compare(0, prompt.size(), prompt), 0);
    EXPECT_EQ(output.substr(prompt.size(), search.narration.size()), search.narration);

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
      {"line\xE2\x80\xA8" "para\xE2\x80\xA9", "\"line\\u2028para\\u2029\""},
      {"K\xC3\xB6ln \xE2\x80\x93", "\"K\xC3\xB6ln \xE2\x80\x93\""},
      {"K\xF6ln\x01\x7F", "\"K\\\\xF6ln\\\\x01\\\\x7F\""},
  };
  for (const Row& row : rows) EXPECT_EQ(dotwriting::jsonString(row.text), row.json) << row.text;
}

// The page of hostile names: its data holds no markup at all, and only the page's own two
// script elements end.
TEST(PageData, HostileNamesStayInsideTheData) {
  const Narrated search = narrated(std::string(DRAW_DATA_DIR) + "/hostile_page.txt");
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
                      "\"\\\"\\u003c!--x\\u2028y\\\"\","),
            std::string::npos);
  std::size_t ends = 0;
  for (std::size_t at = html.find("</script"); at != std::string::npos; at = html.find("</script", at + 1)) ++ends;
  EXPECT_EQ(ends, 2u);
  EXPECT_NE(html.find("<title>&lt;/script&gt;.txt: "), std::string::npos);
}

}  // namespace
