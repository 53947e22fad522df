// eulerdraw: the DOT it writes for every example and for hostile names, read back through
// Graphviz's own parser where it is there; the numbers on the edges against eulersolver's circuit;
// the legend of every outcome without a circuit; the program's options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dotwriter.h"
#include "escaping.h"
#include "graphviz.h"
#include "legend.h"
#include "namesplit.h"
#include "pagewriter.h"
#include "picture.h"
#include "searchrun.h"
#include "../testsupport.h"
#include "printedcircuit.h"

#ifdef EULERDRAW_GRAPHVIZ
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#endif

namespace {

namespace fs = std::filesystem;

// The check is an EXPECT, not an ASSERT, because a function that returns a value cannot use the
// latter. After a failure the caller goes on with whatever the trace holds.
SearchTrace traceOf(const std::string& path) {
  SearchTrace trace;
  EXPECT_TRUE(traceGraphFile(path, trace)) << path;
  return trace;
}

// The title is the name by which the legend speaks of the graph, so it ends up in the DOT and must
// match the name in the stored files.
std::string dotOf(const SearchTrace& trace, const std::string& title) {
  std::ostringstream dot;
  writeDot(makePicture(trace, title), dot);
  return dot.str();
}

// The ends are kept as labels and not as node ids, so they can be compared directly with the names
// in a printed circuit. The label is the edge's number as text, or empty for an edge without one.
struct ReadEdge {
  std::string tail, head;  // node labels, as shown
  std::string label;
};

// A DOT graph as Graphviz's parser reads it: the labels of its nodes, in order, and its edges.
struct ReadGraph {
  // This tells a DOT text that failed to parse from an empty graph, which parses and has no nodes
  // either.
  bool parsed = false;
  std::vector<std::string> nodeLabels;
  std::vector<ReadEdge> edges;
};

#ifdef EULERDRAW_GRAPHVIZ
// What a label shows: the value that labelValue() made, read back.
std::string shownLabel(const std::string& value) {
  std::string shown;
  // The value is read in one pass and nothing is read twice: a\\b&amp;c becomes a\b&c, and
  // &amp;lt; becomes &lt; and no further.
  for (std::size_t k = 0; k < value.size(); ++k) {
    // Near the end of the value, compare() looks at the shorter rest, which then differs. A single
    // backslash in last place is thus copied by the last branch.
    if (value.compare(k, 2, "\\\\") == 0) {
      shown.push_back('\\');
      ++k;
    } else if (value.compare(k, 5, "&amp;") == 0) {
      shown.push_back('&');
      // Four here and one from the loop step over the five characters of the entity.
      k += 4;
    } else {
      shown.push_back(value[k]);
    }
  }
  return shown;
}

ReadGraph readBack(const std::string& dot) {
  ReadGraph read;
  // The parser returns a null pointer for text that it cannot read, and parsed then stays false.
  Agraph_t* const graph = agmemread(dot.c_str());
  if (graph == nullptr) return read;
  read.parsed = true;
  for (Agnode_t* node = agfstnode(graph); node != nullptr; node = agnxtnode(graph, node)) {
    read.nodeLabels.push_back(shownLabel(agget(node, const_cast<char*>("label"))));
    // Going through the outgoing edges of each node meets an edge once, at its tail. Going through
    // all edges at a node would meet it again at its head. The const_casts are there because agget
    // takes the attribute's name as a plain char*.
    for (Agedge_t* edge = agfstout(graph, node); edge != nullptr; edge = agnxtout(graph, edge)) {
      read.edges.push_back({shownLabel(agget(agtail(edge), const_cast<char*>("label"))),
                            shownLabel(agget(aghead(edge), const_cast<char*>("label"))),
                            agget(edge, const_cast<char*>("label"))});
    }
  }
  // Closing the graph frees the strings that agget pointed to. They have been copied into
  // std::string by now.
  agclose(graph);
  return read;
}
#endif

// The graph that the DOT of `picture` draws: read back by Graphviz where it is there, and
// otherwise taken from the picture that the DOT is written from.
ReadGraph drawnGraph(const Picture& picture) {
#ifdef EULERDRAW_GRAPHVIZ
  std::ostringstream dot;
  writeDot(picture, dot);
  return readBack(dot.str());
#else
  ReadGraph drawn;
  drawn.parsed = true;
  for (const Picture::Node& node : picture.nodes) drawn.nodeLabels.push_back(escaping::displayName(node.name));
  for (const Picture::Edge& edge : picture.edges) {
    // Number 0 marks an edge that no walk took. It becomes an empty label, so that both ways
    // through this function give the same form.
    drawn.edges.push_back({drawn.nodeLabels[edge.tail], drawn.nodeLabels[edge.head],
                           edge.number == 0 ? std::string() : std::to_string(edge.number)});
  }
  return drawn;
#endif
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and inside a helper
// it would leave the helper alone. Checks placed before it in a test still count.
#define REQUIRE_GRAPHVIZ() \
  if (!canRender()) GTEST_SKIP() << "built without Graphviz"

// The texts of an SVG that Graphviz wrote, with its entities read.
std::string xmlText(const std::string& text) {
  // The entities matched are decimal and hexadecimal numbers and the five names that XML defines.
  // Other text, a lone ampersand included, is copied as it stands.
  static const std::regex entity("&(#x?[0-9A-Fa-f]+|amp|lt|gt|quot|apos);");
  std::string read;
  // The position marks the end of the last entity read. Each round copies the plain text between
  // it and the next match before adding the character.
  auto position = text.cbegin();
  for (std::sregex_iterator match(text.begin(), text.end(), entity), end; match != end; ++match) {
    read.append(position, (*match)[0].first);
    const std::string name = (*match)[1];
    if (name[0] == '#') {
      const unsigned long code = name[1] == 'x' ? std::stoul(name.substr(2), nullptr, 16) : std::stoul(name.substr(1));
      if (code < 0x80) {
        read.push_back(static_cast<char>(code));
      } else if (code < 0x800) {
        // Two bytes of UTF-8 carry 5 and 6 bits of the code: &#246; is 0xF6, which gives 0xC3 and
        // 0xB6.
        read.push_back(static_cast<char>(0xC0 | (code >> 6)));
        read.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      } else {
        // Three bytes carry 4, 6 and 6 bits, enough for codes up to 0xFFFF: &#8211; is 0x2013,
        // which gives 0xE2, 0x80 and 0x93.
        read.push_back(static_cast<char>(0xE0 | (code >> 12)));
        read.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        read.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      }
    } else {
      read += name == "amp" ? "&" : name == "lt" ? "<" : name == "gt" ? ">" : name == "quot" ? "\"" : "'";
    }
    position = (*match)[0].second;
  }
  // What follows the last entity is added here, or the whole text if it had none.
  read.append(position, text.cend());
  return read;
}

// Each node and edge of an SVG as its title and texts, in order, and then every text of the SVG.
std::vector<std::string> svgContent(const std::string& svg) {
  // The pattern takes the kind, the title and the body of a group but not its id or coordinates,
  // so two layouts of one graph give the same content. [\s\S] is used because a dot does not match
  // a line end, and the lazy *? stops at the group's own closing tag.
  static const std::regex group("<g id=\"(?:node|edge)\\d+\" class=\"(node|edge)\">\\s*<title>([^<]*)</title>([\\s\\S]*?)</g>");
  static const std::regex text("<text[^>]*>([^<]*)</text>");
  std::vector<std::string> content;
  for (std::sregex_iterator match(svg.begin(), svg.end(), group), end; match != end; ++match) {
    std::string entry = (*match)[1].str() + " " + xmlText((*match)[2]);
    // The body needs a variable of its own, since the iterators of the next line point into it for
    // as long as they run.
    const std::string body = (*match)[3];
    for (std::sregex_iterator label(body.begin(), body.end(), text); label != end; ++label) entry += " | " + xmlText((*label)[1]);
    content.push_back(entry);
  }
  // The entries are sorted because the order in which nodes and edges are drawn is of no interest.
  // The texts added afterwards stay in the order of the SVG, which keeps the lines of the legend
  // in sequence.
  std::sort(content.begin(), content.end());
  for (std::sregex_iterator label(svg.begin(), svg.end(), text), end; label != end; ++label) content.push_back(xmlText((*label)[1]));
  return content;
}

std::string renderSvg(const SearchTrace& trace, const std::string& title) {
  Picture picture = makePicture(trace, title);
  // The layout is set by hand, so the tests that render do not depend on the one that makePicture
  // picks.
  picture.layout = "neato";
  const Rendering drawn = render(picture, DotOptions(), "svg");
  // Both are checked: a rendering that succeeds but brings messages from Graphviz counts as a
  // failure too.
  EXPECT_EQ(drawn.failure, "");
  EXPECT_EQ(drawn.messages, "");
  return drawn.output;
}

// Every example, and beside them the pictures that the examples do not show: a walk stitched in
// that did not close, an empty graph, and names that try to break out of their labels.
TEST(DrawGolden, TheDotOfEachFixtureReadsBackWithItsNodesEdgesAndNumbers) {
  struct Row {
    const char* directory;
    const char* file;
    std::size_t nodes, edges, numbered;
  };
  const Row rows[] = {
      {EXAMPLES_DIR, "cities.txt", 4, 4, 4},
      {EXAMPLES_DIR, "koenigsberg.txt", 4, 7, 4},  // odd degrees, first walk open, edges unused
      {EXAMPLES_DIR, "multigraph.txt", 3, 5, 5},   // parallel edges and a loop
      {EXAMPLES_DIR, "one_way.txt", 5, 5, 5},      // every edge added by the repair
      {EXAMPLES_DIR, "stitches.txt", 9, 12, 12},   // four walks stitched together
      {EXAMPLES_DIR, "triangle.txt", 3, 3, 3},
      {EXAMPLES_DIR, "two_triangles.txt", 6, 6, 3},  // not connected
      {TEST_DATA_DIR "/later_walk_fails", "later_walk_fails.txt", 4, 4, 4},
      {TEST_DATA_DIR "/empty", "empty.txt", 0, 0, 0},
      {TEST_DATA_DIR "/hostile", "hostile.txt", 20, 20, 20},
  };
  std::size_t examples = 0, examplesInRows = 0;
  // The comparison yields 0 or 1, so the sum counts the graph files. The next line counts the rows
  // by directory in the same way, and an example added without a row makes the two differ.
  for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) examples += entry.path().extension() == ".txt";
  for (const Row& row : rows) examplesInRows += std::string(row.directory) == EXAMPLES_DIR;
  EXPECT_EQ(examples, examplesInRows) << "every example has a row here";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    // The expected DOT lies under the test data by the graph's stem, for the examples as well:
    // cities.txt is compared with cities/eulerdraw.dot.
    const std::string stem = fs::path(row.file).stem().string();
    const std::string dot = dotOf(traceOf(std::string(row.directory) + "/" + row.file), row.file);
    EXPECT_EQ(dot, testsupport::readWholeFile(std::string(TEST_DATA_DIR) + "/" + stem + "/eulerdraw.dot"));
#ifdef EULERDRAW_GRAPHVIZ
    const ReadGraph read = readBack(dot);
    // An ASSERT is needed here, and again for the number of edges, because the comparisons after
    // them make sense only for a graph that was read in full.
    ASSERT_TRUE(read.parsed);
    EXPECT_EQ(read.nodeLabels.size(), row.nodes);
    ASSERT_EQ(read.edges.size(), row.edges);
    std::vector<std::string> labels, expected;
    for (const ReadEdge& edge : read.edges) labels.push_back(edge.label);
    for (std::size_t number = 1; number <= row.numbered; ++number) expected.push_back(std::to_string(number));
    // For koenigsberg.txt, with 7 edges and 4 of them numbered, the list becomes 1, 2, 3, 4 and
    // three empty strings.
    expected.resize(row.edges, "");  // the unused edges carry no number
    // The numbers are sorted as text, 10 before 2. Both lists are sorted alike, so the comparison
    // holds all the same, and a missing or repeated number shows.
    std::sort(labels.begin(), labels.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(labels, expected);
#endif
  }
}

#ifdef EULERDRAW_GRAPHVIZ
// Graphviz's own layout of the DOT that eulerdraw writes, as its dot command would render it: each
// numbered edge ends in an arrowhead at its head, and the heads and tails chain the edges in the
// order of their numbers round the circuit; an edge without a number has no arrowhead.
TEST(DrawGolden, GraphvizsOwnRenderingOfTheDotPointsTheCircuitsWay) {
  for (const char* stem : {"stitches", "multigraph", "cities"}) {
    SCOPED_TRACE(stem);
    const std::string dot = testsupport::readWholeFile(std::string(TEST_DATA_DIR) + "/" + stem + "/eulerdraw.dot");
    static GVC_t* const context = gvContext();  // never freed, as eulerdraw's own
    Agraph_t* const graph = agmemread(dot.c_str());
    ASSERT_NE(graph, nullptr);
    // Zero means success. The layout is what fills in the splines read below.
    ASSERT_EQ(gvLayout(context, graph, "neato"), 0);
    // The map puts the edges in the order of their numbers, whatever the order in which the nodes
    // list them.
    std::map<int, std::pair<Agnode_t*, Agnode_t*>> byNumber;  // tail and head
    for (Agnode_t* node = agfstnode(graph); node != nullptr; node = agnxtnode(graph, node)) {
      for (Agedge_t* edge = agfstout(graph, node); edge != nullptr; edge = agnxtout(graph, edge)) {
        const std::string number = agget(edge, const_cast<char*>("label"));
        // An edge's curve may consist of several pieces. The flag for an arrowhead at the end
        // belongs to the last piece, and the one at the start to the first.
        const bezier& last = ED_spl(edge)->list[ED_spl(edge)->size - 1];
        EXPECT_EQ(last.eflag != 0, !number.empty()) << number;
        EXPECT_EQ(ED_spl(edge)->list[0].sflag, 0);
        if (!number.empty()) byNumber[std::stoi(number)] = {agtail(edge), aghead(edge)};
      }
    }
    // Neighbours in the map must share a node: if edge 1 runs from a to b, edge 2 has to begin at
    // b. Comparing pointers is enough, since both come from the same graph. The loop needs at
    // least one numbered edge, which the three pictures have.
    for (auto step = byNumber.begin(); std::next(step) != byNumber.end(); ++step) {
      EXPECT_EQ(step->second.second, std::next(step)->second.first) << "edge " << step->first;
    }
    EXPECT_EQ(byNumber.rbegin()->second.second, byNumber.begin()->second.first) << "the circuit closes";
    // The layout hangs on the graph, so it is freed before the graph is closed.
    gvFreeLayout(context, graph);
    agclose(graph);
  }
}
#endif

TEST(DrawNames, EveryHostileNameRendersAndReadsBackAsItself) {
  const std::vector<std::string> names = {
      "\"say \\\"", "\"a\\b\"", "\"\\N\"", "\"{x}\"", "\";\"", "\"]\"", "\"a=b,c\"", "\"<b>\"", "\"&amp;\"", "\"&\"",
      "\"K\xF6ln\"", "\"K\xC3\xB6ln\"", "\"\x01\"", "node", "graph", "edge", "strict", "subgraph", "digraph", "\"--\""};
  const SearchTrace trace = traceOf(TEST_DATA_DIR "/hostile/hostile.txt");
  // The sizes must agree before the loops below use one index for both lists.
  ASSERT_EQ(trace.vertices.size(), names.size());
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(trace.vertices[k].name, names[k]) << "the fixture file";
  const std::string dot = dotOf(trace, "hostile.txt");
  for (std::size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const std::string shown = escaping::displayName(names[k]);
    // Two of the names are changed for display, the one with the control byte 0x01 and the one
    // with the stray byte 0xF6. The ö in proper UTF-8 is 0xC3 0xB6 and contains neither, so it
    // must be shown as it is.
    const bool showable = names[k].find_first_of("\x01\xF6") == std::string::npos;
    if (showable) {
      EXPECT_EQ(shown, names[k]);
    }
    // The blank after the number keeps v1 from matching the line of v10. The label is compared
    // after both steps of escaping, first for a label's own syntax and then for a quoted string of
    // DOT.
    EXPECT_NE(dot.find("  v" + std::to_string(k) + " [label=" + escaping::quoted(escaping::labelValue(shown))),
              std::string::npos);
  }
  // The checks above look at the DOT text alone and run in every build; those below read and
  // render it.
  REQUIRE_GRAPHVIZ();
#ifdef EULERDRAW_GRAPHVIZ
  const ReadGraph read = readBack(dot);
  ASSERT_TRUE(read.parsed);
  ASSERT_EQ(read.nodeLabels.size(), names.size());
  EXPECT_EQ(read.edges.size(), names.size());
  const std::vector<std::string> content = svgContent(renderSvg(trace, "hostile.txt"));
  for (std::size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const std::string shown = escaping::displayName(names[k]);
    EXPECT_EQ(read.nodeLabels[k], shown);
    // The whole entry is compared, so the node may have no further text, and its name must have
    // come through DOT, layout and SVG unharmed.
    EXPECT_NE(std::find(content.begin(), content.end(), "node v" + std::to_string(k) + " | " + shown), content.end());
  }
#endif
}

// A graph file whose vertices are `names`, in a cycle.
std::string cycleOf(const std::vector<std::string>& names) {
  std::string file = std::to_string(names.size()) + "\n";
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Each edge is listed at both its ends, so nothing needs repair. Adding the size before taking
    // one away keeps the unsigned index from wrapping: with three names, the first lists the
    // second and the third.
    file += names[k] + " : " + names[(k + 1) % names.size()] + " " + names[(k + names.size() - 1) % names.size()] + "\n";
  }
  return file;
}

// The page of the graph file `path`, with the SVG left out.
std::string pageOf(const std::string& path) {
  SearchTrace trace;
  // Without a limit the narration is kept whole, so a test can look for a name anywhere in it.
  NarrationText narration(NarrationText::noLimit);
  EXPECT_TRUE(narrateGraphFile(path, trace, narration));
  std::ostringstream page;
  // A fixed piece of SVG takes the place of a rendering, so the page can be tested without
  // Graphviz too.
  writePage(makePicture(trace, "graph.txt"), trace, narration.text(), "<svg></svg>", page);
  return page.str();
}

// Characters that would turn a name around, break its line or hide in it are shown as escapes,
// in the labels and everywhere in the page, the narration included.
TEST(DrawNames, CharactersThatSteerTheDisplayAreShownAsEscapes) {
  struct Row {
    const char* what;
    std::string name, shown;
    // Rows set this to false where no raw character has to be absent: the en dash is shown as it
    // is, and the stray byte was escaped anyway.
    bool steers = true;
  };
  const std::vector<Row> rows = {
      {"right-to-left override", "\"Bob\u202Eexe.boB\"", "\"Bob\\u202Eexe.boB\""},
      {"left-to-right isolate", "\"\u2066a\"", "\"\\u2066a\""},
      {"right-to-left mark", "\"\u200F\"", "\"\\u200F\""},
      {"line separator", "\"\u2028\"", "\"\\u2028\""},
      {"paragraph separator", "\"a\u2029b\"", "\"a\\u2029b\""},
      {"zero-width space", "\"a\u200Bb\"", "\"a\\u200Bb\""},
      {"byte order mark", "\"\uFEFFc\"", "\"\\uFEFFc\""},
      {"soft hyphen", "\"d\u00ADe\"", "\"d\\u00ADe\""},
      {"next line, a C1 control", "\"f\u0085g\"", "\"f\\u0085g\""},
      {"language tag, beyond the basic plane", "\"\U000E0001h\"", "\"\\uE0001h\""},
      {"en dash, shown as it is", "\"i\u2013j\"", "\"i\u2013j\"", false},
      {"stray byte, as before", "\"K\xF6ln\"", "\"K\\xF6ln\"", false},
  };
  std::vector<std::string> names;
  for (const Row& row : rows) names.push_back(row.name);
  testsupport::ScratchDirectory scratch;
  scratch.write("graph.txt", cycleOf(names));
  const std::string path = scratch.file("graph.txt");
  const SearchTrace trace = traceOf(path);
  const std::string dot = dotOf(trace, "graph.txt");
  const std::string page = pageOf(path);
  ASSERT_EQ(trace.vertices.size(), rows.size());
#ifdef EULERDRAW_GRAPHVIZ
  const ReadGraph read = readBack(dot);
  ASSERT_EQ(read.nodeLabels.size(), rows.size());
#endif
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::size_t node = 0;
    while (node < trace.vertices.size() && trace.vertices[node].name != row.name) ++node;
    ASSERT_LT(node, trace.vertices.size());
    EXPECT_EQ(escaping::displayName(row.name), row.shown);
    EXPECT_NE(dot.find("  v" + std::to_string(node) + " [label=" + escaping::quoted(escaping::labelValue(row.shown))),
              std::string::npos);
    // The page holds its names as JSON strings, where the backslash of an escape is itself
    // escaped, so the search is for that form.
    EXPECT_NE(page.find(escaping::jsonString(row.shown)), std::string::npos);
    if (row.steers) {
      // The name's one character beyond ASCII.
      std::string character;
      // The rest of such a name is ASCII, so its bytes from 0x80 up are together the one
      // character: E2 80 AE for U+202E.
      for (const char c : row.name) {
        if (static_cast<unsigned char>(c) >= 0x80) character.push_back(c);
      }
      // It is not enough that the escaped form is present. The raw character must be missing from
      // the whole text, legend and narration included.
      EXPECT_EQ(dot.find(character), std::string::npos);
      EXPECT_EQ(page.find(character), std::string::npos);
    }
#ifdef EULERDRAW_GRAPHVIZ
    EXPECT_EQ(read.nodeLabels[node], row.shown);
#endif
  }
}

// A label shows at most escaping::shownAtMost bytes of a name, cut between characters, with an
// ellipsis; the page's narration keeps the name whole.
TEST(DrawNames, ALongNameIsShortenedInTheLabelsButWholeInTheNarration) {
  const std::string a197(197, 'a'), ellipsis = "\u2026";
  struct Row {
    const char* what;
    std::string name, shown;
  };
  const std::vector<Row> rows = {
      {"200 bytes, whole", a197 + "abc", a197 + "abc"},
      {"201 bytes", a197 + "abcd", a197 + "abc" + ellipsis},
      {"a two-byte character across the cut", a197 + "ab\u00E9", a197 + "ab" + ellipsis},
      {"an escape across the cut", a197 + "\u202E", a197 + ellipsis},
      {"a byte's escape across the cut", a197 + "a\x01", a197 + "a" + ellipsis},
  };
  for (const Row& row : rows) EXPECT_EQ(escaping::shownName(row.name), row.shown) << row.what;

  const std::string longName = "\"" + std::string(1000, 'L') + "\"";
  testsupport::ScratchDirectory scratch;
  scratch.write("graph.txt", cycleOf({longName, "b", "c"}));
  // The opening quotation mark uses up one of the bytes shown, which leaves one fewer for the
  // letters. The closing mark falls to the cut, and the ellipsis comes on top of the limit.
  const std::string shown = "\"" + std::string(escaping::shownAtMost - 1, 'L') + ellipsis;
  const std::string dot = dotOf(traceOf(scratch.file("graph.txt")), "graph.txt");
  EXPECT_NE(dot.find("  v0 [label=" + escaping::quoted(shown) + ", peripheries=2];\n"), std::string::npos);
  EXPECT_EQ(dot.find(longName), std::string::npos);
  const std::string page = pageOf(scratch.file("graph.txt"));
  EXPECT_NE(page.find("\"names\":[" + escaping::jsonString(shown) + ","), std::string::npos);
  // The narration is searched for the name in full, quotation marks and all 1000 letters, in the
  // same page whose list of names has it shortened.
  EXPECT_NE(page.find(escaping::jsonString("Edges incident on vertex " + longName)), std::string::npos);
}

// Random connected Eulerian multigraphs with loops: closed walks from vertex 0, each line listing
// a vertex's neighbours in the order the walks met them.
std::string randomEulerianGraph(std::mt19937& random) {
  // This gives 2 to 13 vertices. The remainder is taken straight from the generator because the
  // standard fixes the output of mt19937 but not that of its distributions, so a seed yields the
  // same graphs everywhere.
  const int vertices = 2 + static_cast<int>(random() % 12);
  std::vector<std::vector<int>> lists(static_cast<std::size_t>(vertices));
  for (int walk = 0, walks = 1 + static_cast<int>(random() % 4); walk < walks; ++walk) {
    int current = walk == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(vertices));
    const int start = current;
    // After its random steps a walk takes one more, back to its start, unless it is there already.
    // With two steps from 0, say to 3 and to 5, a third edge 5-0 closes it. A closed walk enters a
    // vertex as often as it leaves it, so the degrees stay even.
    for (int step = 0, steps = 1 + static_cast<int>(random() % 10); step < steps || current != start; ++step) {
      const int next = step >= steps ? start : static_cast<int>(random() % static_cast<unsigned>(vertices));
      // A step that stays at its vertex puts two entries into the same list, which is how a loop
      // is written in a graph file.
      lists[static_cast<std::size_t>(current)].push_back(next);
      lists[static_cast<std::size_t>(next)].push_back(current);
      current = next;
    }
  }
  std::string file = std::to_string(vertices) + "\n";
  // A vertex that no walk met still gets its line, with an empty list, so that the number of lines
  // matches the count at the top.
  for (int v = 0; v < vertices; ++v) {
    file += "v" + std::to_string(v) + " :";
    for (const int neighbor : lists[static_cast<std::size_t>(v)]) file += " v" + std::to_string(neighbor);
    file += "\n";
  }
  return file;
}


TEST(DrawProperty, TheNumbersOnTheEdgesAreTheCircuitThatEulersolverPrints) {
  // mkdtemp writes the directory's name over the X's, so this has to be an array that can be
  // changed and not a pointer to a literal.
  char pattern[] = "/tmp/eulerdraw-test-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  std::mt19937 random(14);
  for (int graph = 0; graph < 25; ++graph) {
    SCOPED_TRACE("graph " + std::to_string(graph));
    const std::string file = randomEulerianGraph(random);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // eulersolver and the tracer read it. Each round writes over the last graph.
    std::ofstream(directory + "/graph.txt", std::ios::binary) << file;
    const std::vector<std::string> circuit = printedCircuit(directory, "graph.txt");
    ASSERT_GE(circuit.size(), 2u) << file;
    const ReadGraph read = drawnGraph(makePicture(traceOf(directory + "/graph.txt"), "graph.txt"));
    // A circuit of n edges is printed as n + 1 names, its first vertex being repeated at the end.
    ASSERT_EQ(read.edges.size(), circuit.size() - 1) << file;
    std::map<int, ReadEdge> byNumber;
    for (const ReadEdge& edge : read.edges) {
      ASSERT_FALSE(edge.label.empty()) << "every edge carries one number";
      // emplace refuses a number that is there already, which shows two edges with the same
      // number. Together with the count above and the lookups below, the numbers must be exactly 1
      // to n.
      EXPECT_TRUE(byNumber.emplace(std::stoi(edge.label), edge).second) << "number " << edge.label << " twice";
    }
    for (std::size_t step = 1; step < circuit.size(); ++step) {
      SCOPED_TRACE("edge " + std::to_string(step));
      ASSERT_EQ(byNumber.count(static_cast<int>(step)), 1u);
      const ReadEdge& edge = byNumber[static_cast<int>(step)];
      // Either direction is accepted here, as the graph is undirected. What matters is that the
      // edge numbered k joins the names k and k + 1 of the circuit.
      EXPECT_TRUE((edge.tail == circuit[step - 1] && edge.head == circuit[step]) ||
                  (edge.head == circuit[step - 1] && edge.tail == circuit[step]))
          << edge.tail << "--" << edge.head;
    }
  }
  fs::remove_all(directory);
}

TEST(DrawOutcomes, TheLegendSaysWhyThereIsNoCircuit) {
  struct Row {
    const char* directory;
    const char* file;
    std::string headline;
    std::vector<std::string> walkLines, notes;
  };
  // Two odd vertices give three kinds of headline: walk 1 is itself the trail, as in path.txt; a
  // trail exists but the search missed it, as when it starts in the middle of that path; or edges
  // lie apart and there is no trail, as in triangle_and_edge.txt. Numbers run on from walk to
  // walk: in later_walk_fails.txt the first takes 3 edges, so the second starts at 4.
  const Row rows[] = {
      {TEST_DATA_DIR "/empty", "empty.txt", "No Euler circuit in empty.txt: the graph is empty, there is no edge to walk", {}, {}},
      {TEST_DATA_DIR "/no_edges", "no_edges.txt", "No Euler circuit in no_edges.txt: the graph is empty, there is no edge to walk", {},
       {"every vertex has an even degree"}},
      {TEST_DATA_DIR "/single_edge", "single_edge.txt",
       "No Euler circuit in single_edge.txt: a and b have odd degree. Walk 1 is an Euler trail from a to b, its edges "
       "numbered in order",
       {"walk 1 from a: 1 edge, an Euler trail, ended at b (thick border)"}, {"odd degree (filled): a and b"}},
      {TEST_DATA_DIR "/later_walk_fails", "later_walk_fails.txt",
       "No Euler circuit in later_walk_fails.txt: b and x have odd degree. An Euler trail runs from b to x, but the "
       "search found none: walk 2 from b did not close, it ended at x",
       {"walk 1 from a: 3 edges, the first solution", "walk 2 from b: 1 edge, did not close, ended at x (thick border), numbered from 4"},
       {"odd degree (filled): b and x"}},
      // Exactly two vertices of odd degree, every edge in one piece with them: an Euler trail, which
      // the first walk is when it takes every edge.
      {TEST_DATA_DIR "/house", "house.txt",
       "No Euler circuit in house.txt: 1 and 2 have odd degree. Walk 1 is an Euler trail from 1 to 2, its edges "
       "numbered in order",
       {"walk 1 from 1: 8 edges, an Euler trail, ended at 2 (thick border)"}, {"odd degree (filled): 1 and 2"}},
      {TEST_DATA_DIR "/path", "path.txt",
       "No Euler circuit in path.txt: a and c have odd degree. Walk 1 is an Euler trail from a to c, its edges numbered "
       "in order",
       {"walk 1 from a: 2 edges, an Euler trail, ended at c (thick border)"}, {"odd degree (filled): a and c"}},
      {TEST_DATA_DIR "/path_from_middle", "path_from_middle.txt",
       "No Euler circuit in path_from_middle.txt: a and c have odd degree. An Euler trail runs from a to c, but the "
       "search found none: walk 1 from b did not close, it ended at c",
       {"walk 1 from b: 1 edge, did not close, ended at c (thick border)"},
       {"grey, left unused: 1 edge", "odd degree (filled): a and c"}},
      // Four odd vertices; two odd vertices, but edges apart from them: no trail.
      {EXAMPLES_DIR, "koenigsberg.txt", "No Euler circuit in koenigsberg.txt: walk 1 from Kneiphof did not close, it ended at South",
       {"walk 1 from Kneiphof: 4 edges, did not close, ended at South (thick border)"},
       {"grey, left unused: 3 edges", "odd degree (filled): Kneiphof, North, South and East"}},
      {TEST_DATA_DIR "/triangle_and_edge", "triangle_and_edge.txt",
       "No Euler circuit in triangle_and_edge.txt: the graph is not connected, 1 edge left unused (grey)",
       {"walk 1 from a: 3 edges, the first solution"}, {"odd degree (filled): x and y"}},
      {EXAMPLES_DIR, "two_triangles.txt", "No Euler circuit in two_triangles.txt: the graph is not connected, 3 edges left unused (grey)",
       {"walk 1 from a: 3 edges, the first solution"}, {"every vertex has an even degree"}},
      {TEST_DATA_DIR "/first_vertex_alone", "first_vertex_alone.txt",
       "No Euler circuit in first_vertex_alone.txt: the graph is not connected, 3 edges left unused (grey)",
       {"walk 1 from z: 0 edges, the first solution"}, {"every vertex has an even degree"}},
      // A double edge listed twice at one end and not at the other: the repair adds one entry,
      // so one of the two edges is a double line.
      {TEST_DATA_DIR "/half_repaired", "half_repaired.txt", "No Euler circuit in half_repaired.txt: walk 1 from a did not close, it ended at b",
       {"walk 1 from a: 1 edge, did not close, ended at b (thick border)"},
       {"double line, listed at one end only (the repair added the other): a \u2013 b", "grey, left unused: 1 edge",
        "odd degree (filled): b"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    // The trace is read by the full path, but the picture gets the bare file name as its title,
    // and that is the name in the headline.
    const Legend legend = legendOf(makePicture(traceOf(std::string(row.directory) + "/" + row.file), row.file));
    EXPECT_EQ(legend.headline, row.headline);
    // The lists are compared whole, so a line too many or in another order fails as well as a
    // missing one.
    EXPECT_EQ(legend.walkLines, row.walkLines);
    EXPECT_EQ(legend.notes, row.notes);
  }
}

// A word that the reader cuts into names where no blank stands between letters, digits and the
// bytes of UTF-8 is named once, with its line; cuts at the file's own marks are not.
TEST(DrawNames, AWordCutIntoNamesIsToldWithItsLine) {
  struct Row {
    const char* what;
    std::string file;
    std::size_t line;  // 0 for none
    std::string word;
    std::vector<std::string> names;
  };
  const std::string munich = "M\xC3\xBCnchen", zurich = "Z\xC3\xBCrich";
  const std::vector<Row> rows = {
      {"a letter before a byte of UTF-8", "2\n" + munich + " : Wien\nWien : " + munich + "\n", 2, munich, {"M", "\xC3\xBCnchen"}},
      {"an underscore", "3\nv_1 : v_2 v_3\nv_2 : v_1 v_3\nv_3 : v_1 v_2\n", 2, "v_1", {"v", "_1"}},
      {"a word cut twice", "2\nv_1_2 : a\na : v_1_2\n", 2, "v_1_2", {"v", "_1", "_2"}},
      {"a name that begins before the word", "1\n#a_b#c : d\n", 2, "a_b", {"#a", "_b"}},
      {"a hyphen is the file's own mark", "2\na : " + zurich + "-Ost\n", 2, zurich, {"Z", "\xC3\xBCrich"}},
      {"after empty lines, carriage returns and a line without one", "3\r\n\r\n\r\na : b\r\n\nb : a caf\xC3\xA9\r\n", 6,
       "caf\xC3\xA9", {"caf", "\xC3\xA9"}},
      {"quoted", "2\n\"" + munich + "\" : \"v_1\"\n\"v_1\" : \"" + munich + "\"\n", 0, "", {}},
      {"cut at a colon", "2\na:b\nb:a\n", 0, "", {}},
      {"a character beyond ASCII that begins a name", "2\n\xC3\xA9lan : a\na : \xC3\xA9lan\n", 0, "", {}},
      {"and one inside it too", "2\n\xC3\xA9t\xC3\xA9 : a\na : \xC3\xA9t\xC3\xA9\n", 2, "\xC3\xA9t\xC3\xA9", {"\xC3\xA9t", "\xC3\xA9"}},
      {"on a line past the count, which the reader ignores", "1\na : b\n" + munich + " : a\n", 0, "", {}},
      {"after a line of a zero byte, which the reader counts", std::string("1\n\0\n", 4) + munich + " : a\n", 0, "", {}},
      {"on a line of 70 KB", "1\na : " + std::string(70000, 'x') + " " + munich + "\r\n", 2, munich, {"M", "\xC3\xBCnchen"}},
      {"past the 500 tokens of a line of 80 KB", "1\na :" + std::string(80000, ' ') + [] {
         std::string names;
         for (int k = 0; k < 600; ++k) names += " b";
         return names;
       }() + " " + munich + "\n", 0, "", {}},
      {"after a zero byte", std::string("1\na : b\0", 8) + munich + "\n", 0, "", {}},
  };
  testsupport::ScratchDirectory scratch;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    scratch.write("graph.txt", row.file);
    const std::optional<NameSplit> split = traceOf(scratch.file("graph.txt")).nameSplit;
    ASSERT_EQ(split.has_value(), row.line != 0);
    if (!split) continue;
    EXPECT_EQ(split->line, row.line);
    EXPECT_EQ(split->word, row.word);
    EXPECT_EQ(split->names, row.names);
  }

  // The file is read once, as the graph is read: a pipe too, whose writer writes it once.
  scratch.write("graph.txt", rows[0].file);
  // cat runs in the background because opening a pipe waits for the other end. Should eulerdraw
  // open the pipe a second time, no writer would come, and timeout ends it after 60 seconds with
  // status 124.
  const std::string fromPipe = "cd '" + scratch.path + "' && mkfifo graph.fifo && { cat graph.txt > graph.fifo & } && "
                               "timeout 60 '" EULERDRAW_PROGRAM "' graph.fifo > graph.dot 2> errors";
  const int pipeStatus = std::system(fromPipe.c_str());
  // system() returns a wait status, from which the exit code must be taken. A command that was
  // killed by a signal gives -1, which equals no expected code.
  EXPECT_EQ(WIFEXITED(pipeStatus) ? WEXITSTATUS(pipeStatus) : -1, 0) << "124: eulerdraw waited for the pipe again";
  // rfind with position 0 tests whether the text begins with these words, without searching the
  // rest.
  EXPECT_EQ(testsupport::readWholeFile(scratch.file("errors")).rfind("eulerdraw: graph.fifo:2: " + munich + " is read as 2 names", 0), 0u);
  EXPECT_NE(testsupport::readWholeFile(scratch.file("graph.dot")).find("M\xC3\xBCnchen is read as the names"), std::string::npos);

  // The program says it on standard error, the legend and the page in a note.
  scratch.write("graph.txt", rows[0].file);
  const std::string command = "cd '" + scratch.path + "' && '" EULERDRAW_PROGRAM "' graph.txt > graph.dot 2> errors";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // Standard error is compared in full, so this message must come once and alone.
  EXPECT_EQ(testsupport::readWholeFile(scratch.file("errors")),
            "eulerdraw: graph.txt:2: " + munich + " is read as 2 names, M and \xC3\xBCnchen: a name ends where a letter, "
            "digit or full stop meets an underscore or a character beyond ASCII. Quotation marks keep a name whole: \"" +
                munich + "\"\n");
  const std::string note = "line 2 of the file: " + munich + " is read as the names M and \xC3\xBCnchen; in quotation "
                           "marks, \"" + munich + "\" is one name";
  // The legend breaks its lines at blanks.
  const std::string legend = std::regex_replace(testsupport::readWholeFile(scratch.file("graph.dot")), std::regex("<br/>"), " ");
  EXPECT_NE(legend.find(escaping::htmlText(note)), std::string::npos);
  Picture picture = makePicture(traceOf(scratch.file("graph.txt")), "graph.txt");
  // The split is put in by hand from the row, so the legend and the page below are tested on known
  // values.
  picture.nameSplit = NameSplit{rows[0].line, rows[0].word, rows[0].names};
  ASSERT_FALSE(legendOf(picture).notes.empty());
  // The note about the name comes before the other notes of the legend.
  EXPECT_EQ(legendOf(picture).notes[0], note);
  SearchTrace trace;
  NarrationText narration(NarrationText::noLimit);
  ASSERT_TRUE(narrateGraphFile(scratch.file("graph.txt"), trace, narration));
  std::ostringstream page;
  writePage(picture, trace, narration.text(), "<svg></svg>", page);
  EXPECT_NE(page.str().find("<p id=\"note\">" + escaping::htmlText("Note: " + note) + "</p>"), std::string::npos);
}

TEST(DrawReadme, TheKeptPictureHasTheNodesEdgesAndLabelsOfTodaysRendering) {
  REQUIRE_GRAPHVIZ();
  // Titles and texts are compared, not positions, so a Graphviz that places the nodes differently
  // does not fail this test, while a changed name, number or line of the legend does. The title
  // has to be the path used in the command below, because the legend repeats it.
  EXPECT_EQ(svgContent(renderSvg(traceOf(std::string(EXAMPLES_DIR) + "/stitches.txt"), "examples/stitches.txt")), svgContent(testsupport::readWholeFile(std::string(DOCS_DIR) + "/stitches.svg")))
      << "make it again: eulerdraw -T svg examples/stitches.txt -o docs/stitches.svg";
}

TEST(DrawProgram, OptionsAndRefusals) {
  char pattern[] = "/tmp/eulerdraw-test-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  std::string bigCycle = "5001\n";
  // Every vertex lists its successor alone and the repair supplies the other entries. The 5001
  // edges are one more than the limit for a layout.
  for (int v = 0; v < 5001; ++v) bigCycle += "v" + std::to_string(v) + " : v" + std::to_string((v + 1) % 5001) + "\n";
  std::ofstream(directory + "/big.txt") << bigCycle;
  std::ofstream(directory + "/triangle.txt") << testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/triangle.txt");
  // A name that begins with a hyphen would be taken for an option, so it can be given only after
  // the two hyphens that end the options.
  std::ofstream(directory + "/-triangle.txt") << testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/triangle.txt");
  const std::string triangleDot = testsupport::readWholeFile(TEST_DATA_DIR "/triangle/eulerdraw.dot");
  // An empty errorsContain demands that standard error be empty, while an empty outputBegins means
  // that the output is not looked at.
  struct Row {
    std::string arguments;
    int status;
    std::string errorsContain;
    std::string outputFile = "out";  // where the output goes, and how it begins
    std::string outputBegins = "";
  };
  // Some rows depend on how words are taken up: in the last one --save-positions swallows
  // triangle.txt as its value, and no graph file is left. /proc/self/mem can be opened, but
  // reading it from the start fails, so it shows an error in reading and not in opening.
  std::vector<Row> rows = {
      {"--help", 0, "", "out", "Usage: eulerdraw [options] [--] FILE\n"},
      {"-- -triangle.txt", 0, "", "out", "graph eulerdraw {\n"},
      {"-o picture.dot -- -triangle.txt", 0, "", "picture.dot", "graph eulerdraw {\n"},
      {"-- --help", 1, "cannot open --help: No such file or directory"},
      {"-- -triangle.txt triangle.txt", 2, "one graph file at a time"},
      {"--version", 0, "", "out", "eulerdraw 1.0.0 ("},
      {"triangle.txt", 0, "", "out", triangleDot},
      {"-o picture.dot triangle.txt", 0, "", "picture.dot", triangleDot},
      {"-Tdot -opicture.dot triangle.txt", 0, "", "picture.dot", triangleDot},
      {"-o no/such/directory/picture.dot triangle.txt", 1, "cannot write no/such/directory/picture.dot"},
      {"", 2, "no graph file given"},
      {"triangle.txt triangle.txt", 2, "one graph file at a time"},
      {"--frobnicate x.txt", 2, "unknown option '--frobnicate'"},
      {"-T gif x.txt", 2, "unknown format 'gif'"},
      {"-K twopi x.txt", 2, "unknown layout 'twopi'"},
      {"-T", 2, "option -T needs a value"},
      {"missing.txt", 1, "cannot open missing.txt: No such file or directory"},
      {".", 1, "eulerdraw: cannot open .: Is a directory\n"},
      {"/proc/self/mem", 2, "eulerdraw: cannot read /proc/self/mem: Input/output error\n"},
      {"-T dot big.txt", 0, "", "out", "graph eulerdraw {\n"},
      {"triangle.txt -- -triangle.txt", 2, "one graph file at a time, not both triangle.txt and -triangle.txt; --worksheet takes several"},
      {"--save-positions p.pos triangle.txt", 2, "--save-positions writes where a layout put the vertices, and -T dot"},
      {"-T svg -o p.svg --save-positions p.svg triangle.txt", 2, "-o and --save-positions both name p.svg"},
      {"-T svg --save-positions triangle.txt", 2, "no graph file given"},
  };
  // What is expected of the formats that need a layout depends on the build: real output and the
  // limit on edges with Graphviz, a refusal without it.
  if (canRender()) {
    // The same file passes with -T dot in the table above, since the limit applies to laying out
    // and not to writing DOT.
    rows.push_back({"-T svg big.txt", 1,
                    "eulerdraw: big.txt has 5001 edges, more than the 5000 that eulerdraw lays out; use -T dot, or "
                    "--force to lay it out anyway\n"});
    rows.push_back({"-T png -o picture.png triangle.txt", 0, "", "picture.png", "\x89PNG"});
    rows.push_back({"-Tpdf -K circo triangle.txt", 0, "", "out", "%PDF"});
    rows.push_back({"-T html -o page.html triangle.txt", 0, "", "page.html", "<!DOCTYPE html>\n"});
    rows.push_back({"-T html big.txt", 1, "big.txt has 5001 edges, more than the 5000"});
    // The two options spell one file in different ways, so comparing the words alone would not
    // find the clash.
    rows.push_back({"-T svg -o p.svg --save-positions ./p.svg triangle.txt", 2,
                    "-o and --save-positions both name p.svg; the positions are not written"});
  } else {
    rows.push_back({"-T svg triangle.txt", 1, "built without Graphviz"});
    rows.push_back({"-T html triangle.txt", 1, "built without Graphviz"});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    // The rows share file names, so what an earlier row wrote is removed first. Otherwise it could
    // pass for the output of this one.
    fs::remove(directory + "/" + row.outputFile);
    // The arguments go to the shell unquoted, which splits them at blanks. Output and errors go to
    // separate files so that each can be checked alone.
    const std::string command = "cd '" + directory + "' && '" EULERDRAW_PROGRAM "' " + row.arguments + " > out 2> errors";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, row.status);
    const std::string errors = testsupport::readWholeFile(directory + "/errors");
    if (row.errorsContain.empty()) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_NE(errors.find(row.errorsContain), std::string::npos) << errors;
    }
    if (!row.outputBegins.empty()) {
      // If the output is shorter than expected, substr returns what there is and the comparison
      // fails without an exception.
      EXPECT_EQ(testsupport::readWholeFile(directory + "/" + row.outputFile).substr(0, row.outputBegins.size()), row.outputBegins);
    }
  }
  fs::remove_all(directory);
}

}  // namespace
