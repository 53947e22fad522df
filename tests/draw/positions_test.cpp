// eulerdraw -p: the vertices that a positions file places are pinned there, in the DOT and in the
// drawing; a positions file that is wrong in any way is refused with its line, and nothing is
// written.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "graphviz.h"
#include "../testsupport.h"

namespace {

namespace fs = std::filesystem;

struct PinRun {
  int status = -1;
  std::string output, errors;
};

// Runs eulerdraw with `arguments` in `directory`, its output to the file `out` there.
PinRun eulerdraw(const testsupport::ScratchDirectory& directory, const std::string& arguments) {
  fs::remove(directory.file("out"));
  const std::string command = "cd '" + directory.path + "' && '" EULERDRAW_PROGRAM "' " + arguments + " > out 2> errors";
  const int status = std::system(command.c_str());
  PinRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = testsupport::readWholeFile(directory.file("out"));
  run.errors = testsupport::readWholeFile(directory.file("errors"));
  return run;
}

std::string drawData(const std::string& name) { return testsupport::readFixture("house/" + name); }

// The pos of each node of the DOT that has one, by its label.
std::map<std::string, std::string> pinsOf(const std::string& dot) {
  static const std::regex node("v\\d+ \\[label=\"((?:[^\"\\\\]|\\\\.)*)\", pos=\"([^\"]*)\"");
  std::map<std::string, std::string> pins;
  for (std::sregex_iterator match(dot.begin(), dot.end(), node), end; match != end; ++match) pins[(*match)[1]] = (*match)[2];
  return pins;
}

TEST(Positions, PinnedVerticesStayWhereTheFilePutsThem) {
  const testsupport::ScratchDirectory directory;
  directory.write("house.txt", drawData("house.txt"));
  directory.write("house.pos", drawData("positions.txt"));
  // Vertex 5 is left out: it is laid out around the others.
  directory.write("four.pos", "1 0 0\r\n2 2 0\n3 2 2\n# 5 is free\n4 0 2\n");
  const PinRun dot = eulerdraw(directory, "-p house.pos house.txt");
  EXPECT_EQ(dot.status, 0);
  EXPECT_EQ(dot.errors, "");
  const std::map<std::string, std::string> pins = {{"1", "0,0!"}, {"2", "2,0!"}, {"3", "2,2!"}, {"4", "0,2!"}, {"5", "1,3.25!"}};
  EXPECT_EQ(pinsOf(dot.output), pins);
  EXPECT_NE(dot.output.find("layout=\"neato\""), std::string::npos);
  const PinRun four = eulerdraw(directory, "--positions=four.pos -K fdp house.txt");
  EXPECT_EQ(four.status, 0);
  std::map<std::string, std::string> fourPins = pins;
  fourPins.erase("5");
  EXPECT_EQ(pinsOf(four.output), fourPins);
  EXPECT_NE(four.output.find("layout=\"fdp\""), std::string::npos);

  if (!canRender()) GTEST_SKIP() << "built without Graphviz";
  // In the SVG, y grows downwards and the drawing is moved as a whole: the centres lie apart as
  // the positions do, 72 points to the inch.
  for (const char* arguments : {"-T svg -p house.pos house.txt", "-T svg -p four.pos -K fdp house.txt"}) {
    SCOPED_TRACE(arguments);
    const PinRun svg = eulerdraw(directory, arguments);
    ASSERT_EQ(svg.status, 0) << svg.errors;
    static const std::regex node("<title>v(\\d)</title>\\s*<ellipse[^>]* cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
    std::map<std::string, std::pair<double, double>> centres;  // by the node's index, v0 to v4
    for (std::sregex_iterator match(svg.output.begin(), svg.output.end(), node), end; match != end; ++match) {
      centres[(*match)[1]] = {std::stod((*match)[2]), std::stod((*match)[3])};
    }
    ASSERT_EQ(centres.size(), 5u);
    // The nodes in the order of the file's names: 1, 2, 4, 3, 5.
    const std::vector<std::pair<double, double>> inches = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (std::size_t k = 1; k < inches.size(); ++k) {
      SCOPED_TRACE(k);
      const auto [x, y] = centres[std::to_string(k)];
      EXPECT_NEAR(x - centres["0"].first, 72 * (inches[k].first - inches[0].first), 0.5);
      EXPECT_NEAR(y - centres["0"].second, -72 * (inches[k].second - inches[0].second), 0.5);
    }
  }
}

TEST(Positions, AWrongPositionsFileIsRefusedWithItsLine) {
  const testsupport::ScratchDirectory directory;
  directory.write("house.txt", drawData("house.txt"));
  directory.write("munich.txt", "2\n\"M\xC3\xBCnchen\" : a\na : \"M\xC3\xBCnchen\"\n");
  fs::create_directory(directory.file("adir"));
  struct Row {
    const char* what;
    std::string positions;  // the file's content, written to p.txt
    std::string errors;
    std::string arguments = "house.txt";
  };
  const std::string at = "eulerdraw: p.txt:";
  const std::vector<Row> rows = {
      {"a huge number", "1 0 0\n2 1e6 0\n", at + "2: X '1e6' is beyond the 100 inches from 0 that a drawing can use\n"},
      {"just past the bound", "1 0 -100.5\n", at + "1: Y '-100.5' is beyond the 100 inches from 0 that a drawing can use\n"},
      {"a number beyond double", "1 1e400 0\n", at + "1: X '1e400' is beyond the 100 inches from 0 that a drawing can use\n"},
      {"NaN", "1 nan 0\n", at + "1: X 'nan' is not a decimal number\n"},
      {"infinity", "1 0 -inf\n", at + "1: Y '-inf' is not a decimal number\n"},
      {"hexadecimal", "1 0x10 0\n", at + "1: X '0x10' is not a decimal number\n"},
      {"a comma", "1 1,5 0\n", at + "1: X '1,5' is not a decimal number\n"},
      {"only a name", "\n\n1\n", at + "3: X and Y are missing after the name 1; a line is NAME X Y\n"},
      {"no Y", "1 0\n", at + "1: Y is missing after 1 0; a line is NAME X Y\n"},
      {"a field too many", "1 0 0 0\n", at + "1: a field too many, '0', after NAME X Y; a line is NAME X Y\n"},
      {"no such vertex", "1 0 0\n6 1 1\n",
       at + "2: the graph has no vertex 6; names are written as in the graph file, quotation marks included\n"},
      {"a name given twice", "1 0 0\n2 1 0\n# again\n1 2 2\n", at + "4: 1 is placed a second time; line 1 placed it first\n"},
      {"two pins at one place", "1 0 0\n2 0 0\n",
       at + "2: 2 is 0 inches from 1, placed on line 1; a vertex is 0.5 inches across, and no two are placed closer than that\n"},
      {"pins a ten-millionth of an inch apart", "1 0 0\n2 1 1\n3 1e-7 0\n",
       at + "3: 3 is 1e-07 inches from 1, placed on line 1; a vertex is 0.5 inches across, and no two are placed closer "
            "than that\n"},
      {"pins close across a diagonal", "4 2 2\n5 2.3 2.3\n",
       at + "2: 5 is 0.424264 inches from 4, placed on line 1; a vertex is 0.5 inches across, and no two are placed "
            "closer than that\n"},
      {"pins close across the edge of a square", "1 -100 0.49\n2 -99.99 0.51\n",
       at + "2: 2 is 0.0223607 inches from 1, placed on line 1; a vertex is 0.5 inches across, and no two are placed "
            "closer than that\n"},
      {"more lines than the graph needs", [] {
         std::string comments;
         for (int k = 0; k < 1041; ++k) comments += "#\n";
         return comments;
       }(),
       at + "1041: more lines than the 1040 that the 5 vertices of the graph need\n"},
      {"an endless file", "", "eulerdraw: the positions file /dev/zero is longer than the 1049866 bytes that the 5 "
                              "vertices of house.txt need; a line is NAME X Y\n",
       "-p /dev/zero house.txt"},
      {"an empty file", "", "eulerdraw: p.txt: no position in it; a line is NAME X Y\n"},
      {"comments and blanks only", "# nothing yet\n   \n\n", "eulerdraw: p.txt: no position in it; a line is NAME X Y\n"},
      {"a name cut apart, unquoted", "M\xC3\xBCnchen 0 0\n",
       at + "1: the name M runs on into '\xC3\xBCnchen', which the graph file's reader cuts apart; quotation marks keep "
            "a name whole, as in the graph file\n",
       "munich.txt"},
      {"a quoted name without its quotation marks", "a 0 0\nMunich 1 1\n",
       at + "2: the graph has no vertex Munich; names are written as in the graph file, quotation marks included\n",
       "munich.txt"},
      {"a layout that cannot pin", "1 0 0\n",
       "eulerdraw: the layout circo cannot keep vertices where -p puts them; with -p use -K neato or -K fdp\n",
       "-K circo house.txt"},
      {"a directory", "1 0 0\n", "eulerdraw: cannot read the positions file adir: Is a directory\n", "-p adir house.txt"},
      {"a missing file", "1 0 0\n", "eulerdraw: cannot read the positions file none.txt: No such file or directory\n",
       "-p none.txt house.txt"},
      {"no file named", "", "eulerdraw: option -p needs a value\n", "house.txt -p"},
      {"an empty name", "", "eulerdraw: option --positions needs a file name\n", "house.txt --positions="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    directory.write("p.txt", row.positions);
    const std::string arguments = row.arguments.find("-p") == std::string::npos ? "-p p.txt " + row.arguments : row.arguments;
    const PinRun run = eulerdraw(directory, "-o picture.dot " + arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, row.errors);
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(fs::exists(directory.file("picture.dot")));
  }
  // Pins a vertex apart are kept.
  directory.write("p.txt", "1 0 0\n2 0.5 0\n3 0.5 0.5\n");
  EXPECT_EQ(eulerdraw(directory, "-p p.txt house.txt").status, 0);
  // The names of the graph file with their quotation marks, numbers as people write them.
  directory.write("p.txt", "\"M\xC3\xBCnchen\" -1.5 +2\na .25 1E1\n");
  const PinRun quoted = eulerdraw(directory, "-p p.txt munich.txt");
  EXPECT_EQ(quoted.status, 0);
  EXPECT_EQ(quoted.errors, "");
  EXPECT_EQ(pinsOf(quoted.output),
            (std::map<std::string, std::string>{{"\\\"M\xC3\xBCnchen\\\"", "-1.5,2!"}, {"a", "0.25,10!"}}));
}

// The centres of the vertices of an SVG, by the node's index, from the first one's.
std::map<int, std::pair<double, double>> centresOf(const std::string& svg) {
  static const std::regex node("<title>v(\\d+)</title>\\s*<ellipse[^>]* cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
  std::map<int, std::pair<double, double>> centres;
  for (std::sregex_iterator match(svg.begin(), svg.end(), node), end; match != end; ++match) {
    centres[std::stoi((*match)[1])] = {std::stod((*match)[2]), std::stod((*match)[3])};
  }
  const std::pair<double, double> first = centres.begin()->second;
  for (auto& [node, centre] : centres) centre = {centre.first - first.first, centre.second - first.second};
  return centres;
}

// What --save-positions writes, -p reads back: the picture drawn again from it has every vertex
// where the first had it, within a point, names with blanks, quotation marks and bytes that labels
// escape included.
TEST(Positions, SavedPositionsDrawTheSamePictureAgain) {
  if (!canRender()) GTEST_SKIP() << "built without Graphviz";
  const testsupport::ScratchDirectory directory;
  std::vector<std::string> graphs = {TEST_DATA_DIR "/forty/forty.txt", TEST_DATA_DIR "/hostile/hostile.txt"};
  for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() == ".txt") graphs.push_back(entry.path().string());
  }
  for (const std::string& graph : graphs) {
    SCOPED_TRACE(graph);
    const PinRun first = eulerdraw(directory, "-T svg --save-positions saved.pos '" + graph + "'");
    ASSERT_EQ(first.status, 0) << first.errors;
    const PinRun again = eulerdraw(directory, "-T svg -p saved.pos '" + graph + "'");
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(again.errors, "");
    const auto before = centresOf(first.output), after = centresOf(again.output);
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [node, centre] : before) {
      EXPECT_NEAR(after.at(node).first, centre.first, 1) << "v" << node;
      EXPECT_NEAR(after.at(node).second, centre.second, 1) << "v" << node;
    }
    const PinRun dot = eulerdraw(directory, "-p saved.pos '" + graph + "'");
    EXPECT_EQ(pinsOf(dot.output).size(), before.size()) << "every vertex pinned";
  }
}

// A million lines: the places of the 200,000 vertices of a ring, each after four lines of comment,
// and at the end a name that the graph does not have. A scan of the names for each line would take
// minutes; the lines are read, and the names looked up, in time linear in the file.
TEST(Positions, AMillionLinesAreReadInLinearTime) {
  const testsupport::ScratchDirectory directory;
  constexpr int vertices = 200'000;
  std::string graph = std::to_string(vertices) + "\n", positions;
  graph.reserve(24 * vertices);
  positions.reserve(60 * vertices);
  for (int v = 0; v < vertices; ++v) {
    const std::string name = "v" + std::to_string(v);
    graph += name + " : v" + std::to_string((v + vertices - 1) % vertices) + " v" + std::to_string((v + 1) % vertices) + "\n";
    positions += "# row " + std::to_string(v / 1000) + "\n#\n\n   \n";
    positions += name + " " + std::to_string(v % 1000 / 10.0) + " " + std::to_string(v / 1000 / 10.0) + "\n";
  }
  directory.write("ring.txt", graph);
  directory.write("ring.pos", positions + "nowhere 0 0\n");
  const auto start = std::chrono::steady_clock::now();
  const PinRun run = eulerdraw(directory, "-p ring.pos ring.txt");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(3)) << "it ended";
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "eulerdraw: ring.pos:1000001: the graph has no vertex nowhere; names are written as in the graph file, "
            "quotation marks included\n");
  EXPECT_EQ(run.output, "");
}

}  // namespace
