// eulerdraw's drawings as a reader sees them, measured from the SVG's own coordinates: no edge over
// a vertex not its end, every number nearer its own edge than any other and clear of numbers and
// vertices, on a table of classroom graphs; the arrowheads against eulersolver's circuit; the
// bound on routing; -K laying out with one engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dotwriter.h"
#include "graphviz.h"
#include "picture.h"
#include "searchrun.h"
#include "../testsupport.h"
#include "printedcircuit.h"

namespace {

// This is a macro because GTEST_SKIP() returns from the function it stands in. In a helper
// function it would leave only the helper, and the test would go on.
#define REQUIRE_GRAPHVIZ() \
  if (!canRender()) GTEST_SKIP() << "built without Graphviz"

// In the SVG's own coordinates, where y grows downward, so the top of a box is its smaller y.
struct Point {
  double x = 0, y = 0;
};

// `id` is the node's title, which the edges' titles refer to; `name` is the text a reader sees.
// The two can differ, so comparisons with edge ends go by `id`.
struct SvgVertex {
  std::string id, name;
  Point centre;
  double rx = 0, ry = 0;
};

// One drawn edge. The box from `left` to `bottom` and the tests on it mean something only where
// `hasLabel` is set; without a white ground the four stay 0.
struct SvgEdge {
  std::string tail, head;          // node ids, as the title gives them
  // The paths are kept apart so that distances are measured to what is drawn and not to the gaps
  // between them. Their order is that of the SVG, which wholeLine() relies on.
  std::vector<std::vector<Point>> lines;  // each path, flattened
  bool hasLabel = false;
  double left = 0, top = 0, right = 0, bottom = 0;  // the white ground of the number
  std::string number, stroke;
  std::vector<Point> arrow;  // the arrowhead's polygon
};

struct Svg {
  std::vector<SvgVertex> vertices;
  std::vector<SvgEdge> edges;
  std::string layout;  // the comment that names it
};

// Whatever stands between the numbers is skipped, so path letters and commas need no parsing:
// "M1,2C3,4 5,6 7,8" gives 1 to 8. Only plain decimals with a digit before the point are read
// whole; an exponent would come out as a number of its own.
std::vector<double> numbersIn(const std::string& text) {
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  std::vector<double> found;
  for (std::sregex_iterator match(text.begin(), text.end(), number), end; match != end; ++match) {
    found.push_back(std::stod((*match)[0]));
  }
  return found;
}

// Pairs the numbers up as x and y. An odd number at the end is dropped, and an empty text gives no
// points.
std::vector<Point> pointsIn(const std::string& text) {
  const std::vector<double> numbers = numbersIn(text);
  std::vector<Point> points;
  for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) points.push_back({numbers[k], numbers[k + 1]});
  return points;
}

// Samples a chain of cubic Bézier pieces, whose control points number 3n + 1 because each piece
// starts where the last one ended. Each piece becomes 16 segments; later pieces start at i = 1 so
// that the shared point isn't entered twice. Seven control points thus give 17 + 16 = 33 points,
// and fewer than four give none.
std::vector<Point> flattened(const std::vector<Point>& curve) {
  std::vector<Point> line;
  for (std::size_t k = 0; k + 3 < curve.size(); k += 3) {
    for (int i = k == 0 ? 0 : 1; i <= 16; ++i) {
      const double t = i / 16.0, u = 1 - t;
      line.push_back({u * u * u * curve[k].x + 3 * u * u * t * curve[k + 1].x + 3 * u * t * t * curve[k + 2].x +
                          t * t * t * curve[k + 3].x,
                      u * u * u * curve[k].y + 3 * u * u * t * curve[k + 1].y + 3 * u * t * t * curve[k + 2].y +
                          t * t * t * curve[k + 3].y});
    }
  }
  return line;
}

// Picks the drawing apart with regular expressions, so it depends on the order in which the
// attributes are written: cx, cy, rx, ry in an ellipse, fill before points in a polygon. The body
// of a group runs to the first closing tag after its title. A change in the writer's attribute
// order shows here as vertices or edges without their shapes.
Svg readSvg(const std::string& svg) {
  static const std::regex group("<g id=\"[a-z]*[0-9]+\" class=\"(node|edge)\">\\s*<title>([^<]*)</title>([\\s\\S]*?)</g>");
  static const std::regex ellipse("<ellipse[^>]* cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" rx=\"([-0-9.]+)\" ry=\"([-0-9.]+)\"");
  static const std::regex text("<text[^>]*>([^<]*)</text>");
  static const std::regex path("<path fill=\"none\" stroke=\"([^\"]*)\"[^>]* d=\"([^\"]*)\"");
  static const std::regex polygon("<polygon fill=\"([^\"]*)\"[^>]* points=\"([^\"]*)\"");
  static const std::regex comment("<!-- (layout: [^>]*) -->");
  Svg read;
  std::smatch named;
  if (std::regex_search(svg, named, comment)) read.layout = named[1];
  for (std::sregex_iterator match(svg.begin(), svg.end(), group), end; match != end; ++match) {
    const std::string body = (*match)[3];
    std::smatch part;
    if ((*match)[1] == "node") {
      SvgVertex vertex;
      vertex.id = (*match)[2];
      // A default-made regex iterator equals any that has run out, so the one `end` of the outer
      // loop serves the inner searches as well.
      for (std::sregex_iterator e(body.begin(), body.end(), ellipse); e != end; ++e) {
        vertex.centre = {std::stod((*e)[1]), std::stod((*e)[2])};
        // A vertex drawn with more than one ellipse counts with its largest radii, so that its
        // outermost outline is what edges and numbers must keep clear of.
        vertex.rx = std::max(vertex.rx, std::stod((*e)[3]));
        vertex.ry = std::max(vertex.ry, std::stod((*e)[4]));
      }
      if (std::regex_search(body, part, text)) vertex.name = part[1];
      read.vertices.push_back(vertex);
      continue;
    }
    SvgEdge edge;
    // The title has its hyphens written as character references, so they are turned back before
    // the split. "v1&#45;&#45;v2" becomes "v1--v2", with tail "v1" and head "v2". The split is at
    // the first "--", so a node id must not contain one.
    const std::string title = std::regex_replace((*match)[2].str(), std::regex("&#45;"), "-");
    edge.tail = title.substr(0, title.find("--"));
    edge.head = title.substr(title.find("--") + 2);
    for (std::sregex_iterator p(body.begin(), body.end(), path); p != end; ++p) {
      edge.stroke = (*p)[1];
      edge.lines.push_back(flattened(pointsIn((*p)[2])));
    }
    for (std::sregex_iterator p(body.begin(), body.end(), polygon); p != end; ++p) {
      const std::vector<Point> points = pointsIn((*p)[2]);
      // The fill tells the polygons apart: white is the ground behind the number, any other is the
      // arrowhead. If there were several of a kind, the last one would stand.
      if ((*p)[1] == "white") {
        edge.hasLabel = true;
        // The box starts as the first corner and grows over the others, so the order in which the
        // corners are listed doesn't matter.
        edge.left = edge.right = points[0].x;
        edge.top = edge.bottom = points[0].y;
        for (const Point& point : points) {
          edge.left = std::min(edge.left, point.x);
          edge.right = std::max(edge.right, point.x);
          edge.top = std::min(edge.top, point.y);
          edge.bottom = std::max(edge.bottom, point.y);
        }
      } else {
        edge.arrow = points;
      }
    }
    if (std::regex_search(body, part, text)) edge.number = part[1];
    read.edges.push_back(edge);
  }
  return read;
}

// Projects p on the line through a and b and holds the foot within the segment. From (13, 4) to
// the segment (0, 0)-(10, 0), t is 1.3, held to 1, and the distance is hypot(3, 4) = 5. A segment
// of no length has t = 0, which avoids a division by zero and gives the distance to a.
double segmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, squared = dx * dx + dy * dy;
  const double t = squared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The least distance over the segments of each path. An edge with no line gives 1e18, so it never
// counts as the nearer one.
double distanceTo(Point p, const SvgEdge& edge) {
  double nearest = 1e18;
  for (const std::vector<Point>& line : edge.lines) {
    for (std::size_t k = 1; k < line.size(); ++k) nearest = std::min(nearest, segmentDistance(p, line[k - 1], line[k]));
  }
  return nearest;
}

// The bounds are strict: a line that only runs along the border of the box isn't inside it.
bool insideBox(Point p, const SvgEdge& edge) {
  return p.x > edge.left && p.x < edge.right && p.y > edge.top && p.y < edge.bottom;
}

// Whether the edge's line runs through the box of `labelled`'s number: a point of it inside, or a
// segment across (its points lie about a point apart, finer than any box).
bool crossesBox(const SvgEdge& edge, const SvgEdge& labelled) {
  for (const std::vector<Point>& line : edge.lines) {
    for (std::size_t k = 1; k < line.size(); ++k) {
      // Nine places on each segment, both ends included, are tested against the box, since a
      // segment can pass through it with both of its ends outside.
      for (int step = 0; step <= 8; ++step) {
        const double t = step / 8.0;
        if (insideBox({line[k - 1].x + (line[k].x - line[k - 1].x) * t, line[k - 1].y + (line[k].y - line[k - 1].y) * t},
                      labelled)) {
          return true;
        }
      }
    }
  }
  return false;
}

// Each field counts edges or numbers, not pairs: an edge that runs over three vertices adds one to
// `edgesOverVertices`.
struct Misreadings {
  int edgesOverVertices = 0, numbersNearerAnotherEdge = 0, numbersOverlapping = 0;
  bool operator==(const Misreadings& other) const {
    return edgesOverVertices == other.edgesOverVertices && numbersNearerAnotherEdge == other.numbersNearerAnotherEdge &&
           numbersOverlapping == other.numbersOverlapping;
  }
};

// Lets GoogleTest print the three counts when a comparison fails, in place of raw bytes. It must
// stay in the namespace of Misreadings to be found.
std::ostream& operator<<(std::ostream& out, const Misreadings& m) {
  return out << "{over vertices " << m.edgesOverVertices << ", nearer another edge " << m.numbersNearerAnotherEdge
             << ", overlapping " << m.numbersOverlapping << "}";
}

// Goes over the edges twice: first each line against the vertices that aren't its ends, then each
// number against the other edges, the other numbers and the vertices. An edge without a number
// takes part in the second pass only as something that others must keep clear of.
Misreadings misreadingsOf(const Svg& svg) {
  Misreadings found;
  for (const SvgEdge& edge : svg.edges) {
    bool over = false;
    for (const SvgVertex& vertex : svg.vertices) {
      // An edge has to reach its own two ends, so only the other vertices count.
      if (vertex.id == edge.tail || vertex.id == edge.head) continue;
      for (const std::vector<Point>& line : edge.lines) {
        for (const Point& p : line) {
          // Inside the outline, less the width of the line: a line that grazes it passes by.
          const double dx = (p.x - vertex.centre.x) / (vertex.rx - 1.5), dy = (p.y - vertex.centre.y) / (vertex.ry - 1.5);
          // Scaled by the radii, the ellipse is a circle of radius 1. With rx = 18 the divisor is
          // 16.5: a point 17 to the side of the centre gives 1.06 and passes, one 16 to the side
          // gives 0.94 and counts as over the vertex.
          over = over || dx * dx + dy * dy < 1;
        }
      }
    }
    found.edgesOverVertices += over ? 1 : 0;
  }
  for (const SvgEdge& edge : svg.edges) {
    if (!edge.hasLabel) continue;
    const Point centre = {(edge.left + edge.right) / 2, (edge.top + edge.bottom) / 2};
    const double own = distanceTo(centre, edge);
    bool nearer = false, overlapping = false;
    for (const SvgEdge& other : svg.edges) {
      // The same edge is told by its address and not by its ends, since parallel edges have the
      // same ends and must be compared with each other. Both loops therefore have to go by
      // reference.
      if (&other == &edge) continue;
      // A tie counts as nearer, because a reader couldn't tell which edge the number belongs to. A
      // line through the number's box counts even when the number's own edge is closer to the
      // centre.
      nearer = nearer || distanceTo(centre, other) <= own || crossesBox(other, edge);
      // Two boxes overlap when their ranges do both across and down; boxes that only touch don't.
      // Each number of an overlapping pair is counted in its own turn, so one pair adds two.
      overlapping = overlapping || (other.hasLabel && edge.left < other.right && other.left < edge.right &&
                                    edge.top < other.bottom && other.top < edge.bottom);
    }
    for (const SvgVertex& vertex : svg.vertices) {
      // The point of the box nearest to the vertex's centre decides: if it's outside the ellipse,
      // the whole box is. For a centre at (0, 0) and a box from 20 to 34 across and -6 to 6 down,
      // it is (20, 0): with rx = 27 that gives 0.55, an overlap, with rx = 18 it gives 1.23,
      // clear. The edge's own ends are tested too.
      const double x = std::clamp(vertex.centre.x, edge.left, edge.right), y = std::clamp(vertex.centre.y, edge.top, edge.bottom);
      const double dx = (x - vertex.centre.x) / vertex.rx, dy = (y - vertex.centre.y) / vertex.ry;
      overlapping = overlapping || dx * dx + dy * dy < 1;
    }
    found.numbersNearerAnotherEdge += nearer ? 1 : 0;
    found.numbersOverlapping += overlapping ? 1 : 0;
  }
  return found;
}

// A graph file of the edges between the named vertices, each listed at both ends.
std::string graphFile(const std::vector<std::pair<std::string, std::string>>& edges) {
  // `order` keeps the vertices as they first appear, which the map would lose by sorting them. The
  // edges a-b and b-b give the lines "2", "a : b" and "b : a b b": a loop is listed twice at its
  // vertex, and a parallel edge once more at both ends.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> lists;
  for (const auto& [u, v] : edges) {
    for (const std::string& end : {u, v}) {
      if (lists.emplace(end, std::vector<std::string>()).second) order.push_back(end);
    }
    lists[u].push_back(v);
    lists[v].push_back(u);
  }
  std::string file = std::to_string(order.size()) + "\n";
  for (const std::string& vertex : order) {
    file += vertex + " :";
    for (const std::string& neighbor : lists[vertex]) file += " " + neighbor;
    file += "\n";
  }
  return file;
}

using Edges = std::vector<std::pair<std::string, std::string>>;

// One letter, so k must stay below 26; the largest graph here takes 18.
std::string letter(int k) { return std::string(1, static_cast<char>('a' + k)); }

// Each pair once, with u < v, which makes n(n - 1) / 2 edges: 21 for K7.
Edges complete(int n) {
  Edges edges;
  for (int u = 0; u < n; ++u) {
    for (int v = u + 1; v < n; ++v) edges.emplace_back(letter(u), letter(v));
  }
  return edges;
}

// An n by n grid of 2n(n - 1) edges, or with `torus` one of 2n² whose last row and column join the
// first: 12 and 18 for n = 3. Names are the row and column written together, so n may be at most
// 10. A torus needs n of 3 or more, as with 2 the wrapped edges would double the others.
Edges grid(int n, bool torus) {
  Edges edges;
  const auto name = [&](int row, int column) { return "r" + std::to_string(row % n) + std::to_string(column % n); };
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < n; ++column) {
      if (torus || column + 1 < n) edges.emplace_back(name(row, column), name(row, column + 1));
      if (torus || row + 1 < n) edges.emplace_back(name(row, column), name(row + 1, column));
    }
  }
  return edges;
}

// `rim` spokes and `rim` edges round, from a hub whose three-letter name can't collide with the
// rim's single letters. The rim needs at least 3 vertices to be a cycle without parallel edges.
Edges wheel(int rim) {
  Edges edges;
  for (int k = 0; k < rim; ++k) {
    edges.emplace_back("hub", letter(k));
    edges.emplace_back(letter(k), letter((k + 1) % rim));
  }
  return edges;
}

// A closed walk that takes no edge twice, over `vertices` vertices: an Eulerian graph of about
// `edges` edges.
Edges randomEulerian(int vertices, int edges, unsigned seed) {
  // The generator is used directly with a remainder: the standard fixes the output of mt19937 but
  // not that of the distributions, so a seed gives the same graph with every library.
  std::mt19937 random(seed);
  // The pairs already walked, the smaller vertex first, so that an edge is recognised in either
  // direction.
  std::set<std::pair<int, int>> taken;
  Edges walk;
  int current = 0;
  const auto add = [&](int u, int v) {
    taken.emplace(std::min(u, v), std::max(u, v));
    walk.emplace_back("v" + std::to_string(u), "v" + std::to_string(v));
  };
  // Stops one edge short of the number asked, leaving one to close the walk. `edges` must be well
  // below the number of vertex pairs, or the walk could stand at a vertex with no untaken edge to
  // go on by.
  while (static_cast<int>(walk.size()) < edges - 1) {
    const int next = static_cast<int>(random() % static_cast<unsigned>(vertices));
    if (next == current || taken.count({std::min(current, next), std::max(current, next)}) != 0) continue;
    add(current, next);
    current = next;
  }
  // Back to vertex 0, which makes every degree even. If the edge there is already taken, the walk
  // steps on and tries from the next vertex, which adds edges beyond the number asked; a walk that
  // happens to be at 0 already ends one edge short of it.
  while (current != 0) {
    if (taken.count({0, current}) == 0) {
      add(current, 0);
      break;
    }
    int next = static_cast<int>(random() % static_cast<unsigned>(vertices));
    if (next == current || taken.count({std::min(current, next), std::max(current, next)}) != 0) continue;
    add(current, next);
    current = next;
  }
  return walk;
}

// `seconds` covers render() alone: the clock starts after the graph is traced and the picture
// made.
struct Drawn {
  std::string svg;
  double seconds = 0;
};

// The drawing that eulerdraw makes of the graph file: the picture's, with its legend, or the page's.
Drawn drawingOf(const std::string& path, bool page = false, const std::string& layout = "") {
  SearchTrace trace;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
  // return.
  EXPECT_TRUE(traceGraphFile(path, trace)) << path;
  Picture picture = makePicture(trace, path);
  // A named layout takes the place of the picture's own, and the last argument of render() below
  // is then false. The checks of -K depend on the two going together.
  if (!layout.empty()) picture.layout = layout;
  DotOptions options;
  options.ids = page;
  options.legend = !page;
  options.arrowheads = false;
  const auto start = std::chrono::steady_clock::now();
  const Rendering drawn = render(picture, options, "svg", defaultTimeLimit, layout.empty());
  EXPECT_EQ(drawn.failure, "") << path;
  return {drawn.output, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// Draws each graph of a table and measures the result. The counts must be zero, apart from the
// numbers that a row allows to be nearer another edge.
TEST(DrawLayout, NoClassroomGraphIsMisreadInThePictureOrThePage) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  struct Row {
    std::string name;
    std::string file;
    int nearerAllowed = 0;  // numbers that may find no place clear of other edges
  };
  std::vector<Row> rows;
  for (int n = 3; n <= 7; ++n) rows.push_back({"K" + std::to_string(n), graphFile(complete(n))});
  for (int n = 3; n <= 5; ++n) {
    rows.push_back({"grid " + std::to_string(n) + "x" + std::to_string(n), graphFile(grid(n, false))});
    rows.push_back({"torus " + std::to_string(n) + "x" + std::to_string(n), graphFile(grid(n, true))});
  }
  for (const int rim : {4, 6, 8}) rows.push_back({"wheel of " + std::to_string(rim), graphFile(wheel(rim))});
  rows.push_back({"octahedron", graphFile({{"a", "c"}, {"a", "d"}, {"a", "e"}, {"a", "f"}, {"b", "c"}, {"b", "d"},
                                           {"b", "e"}, {"b", "f"}, {"c", "e"}, {"c", "f"}, {"d", "e"}, {"d", "f"}})});
  rows.push_back({"house with an X", graphFile({{"a", "b"}, {"b", "c"}, {"c", "d"}, {"d", "a"}, {"a", "c"}, {"b", "d"},
                                                {"c", "e"}, {"d", "e"}})});
  rows.push_back({"loops and parallel edges", graphFile({{"a", "b"}, {"a", "b"}, {"a", "b"}, {"a", "b"}, {"b", "b"},
                                                         {"b", "c"}, {"c", "a"}, {"a", "c"}, {"c", "c"}, {"a", "a"}})});
  rows.push_back({"long quoted names",
                  graphFile({{"\"New York\"", "\"Washington DC\""}, {"\"Washington DC\"", "\"San Francisco\""},
                             {"\"San Francisco\"", "\"Los Angeles\""}, {"\"Los Angeles\"", "\"New York\""},
                             {"\"New York\"", "Boston"}, {"Boston", "Chicago"}, {"Chicago", "\"Salt Lake City\""},
                             {"\"Salt Lake City\"", "Denver"}, {"Denver", "\"Kansas City\""},
                             {"\"Kansas City\"", "\"St. Louis\""}, {"\"St. Louis\"", "Chicago"},
                             {"Chicago", "\"New York\""}, {"\"San Francisco\"", "Denver"}, {"Denver", "\"Los Angeles\""},
                             {"\"Washington DC\"", "\"St. Louis\""}, {"\"St. Louis\"", "\"San Francisco\""}})});
  rows.push_back({"UTF-8 names", graphFile({{"\"Zürich\"", "\"Genève\""}, {"\"Genève\"", "\"Málaga\""},
                                            {"\"Málaga\"", "\"Kraków\""}, {"\"Kraków\"", "\"Zürich\""},
                                            {"\"Zürich\"", "\"東京\""}, {"\"東京\"", "\"Málaga\""}, {"\"Málaga\"", "\"Łódź\""},
                                            {"\"Łódź\"", "\"Zürich\""}})});
  for (const unsigned seed : {0u, 1u, 2u}) {
    // Of their 80 numbers, one may find no place on its edge that no other edge crosses.
    rows.push_back({"random Eulerian, seed " + std::to_string(seed), graphFile(randomEulerian(40, 80, seed)), 1});
  }
  for (const char* example : {"cities", "koenigsberg", "multigraph", "one_way", "stitches", "triangle", "two_triangles"}) {
    rows.push_back({std::string("examples/") + example + ".txt",
                    testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/" + example + ".txt")});
  }
  // These rows are drawn a second time as the page. The names have to match those in the table
  // exactly, since a name that matches no row is passed over without a failure.
  const std::set<std::string> pages = {"K7", "torus 4x4", "random Eulerian, seed 0", "examples/stitches.txt"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    directory.write("graph.txt", row.file);
    const Drawn drawn = drawingOf(directory.file("graph.txt"));
    const Svg svg = readSvg(drawn.svg);
    // A drawing in which no edge was read would have no misreadings either, so it must fail here
    // before the counts are trusted.
    ASSERT_FALSE(svg.edges.empty());
    Misreadings found = misreadingsOf(svg);
    EXPECT_LE(found.numbersNearerAnotherEdge, row.nearerAllowed) << svg.layout;
    // The one count with an allowance has been checked by itself; set to zero, it lets the
    // comparison below demand zero of the other two.
    found.numbersNearerAnotherEdge = 0;
    EXPECT_EQ(found, Misreadings()) << svg.layout;
    EXPECT_LT(drawn.seconds, 30) << "it ended";
    if (pages.count(row.name) != 0) {
      SCOPED_TRACE("the page");
      Misreadings inPage = misreadingsOf(readSvg(drawingOf(directory.file("graph.txt"), true).svg));
      EXPECT_LE(inPage.numbersNearerAnotherEdge, row.nearerAllowed);
      inPage.numbersNearerAnotherEdge = 0;
      EXPECT_EQ(inPage, Misreadings());
    }
  }
}


// The edge's line whole: a numbered edge is drawn as the piece from its arrowhead on, then the
// piece up to it, and the arrowhead's length between them is part of the line too.
std::vector<Point> wholeLine(const SvgEdge& edge) {
  // The paths are joined last to first, so the segment that links two of them spans the
  // arrowhead's gap. An edge of a single path comes out unchanged.
  std::vector<Point> line;
  for (std::size_t k = edge.lines.size(); k-- > 0;) line.insert(line.end(), edge.lines[k].begin(), edge.lines[k].end());
  return line;
}

// The points where two edges without a common end cross, from their lines in the SVG.
std::size_t crossingsOf(const Svg& svg) {
  // The sign tells on which side of the line from o to p the point q lies; 0 means on it.
  const auto cross = [](Point o, Point p, Point q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
  std::vector<std::vector<Point>> lines;
  for (const SvgEdge& edge : svg.edges) lines.push_back(wholeLine(edge));
  std::size_t found = 0;
  for (std::size_t e = 0; e < svg.edges.size(); ++e) {
    for (std::size_t f = e + 1; f < svg.edges.size(); ++f) {
      const SvgEdge &one = svg.edges[e], &other = svg.edges[f];
      // Edges with a common end meet at that vertex, which isn't a crossing.
      if (one.tail == other.tail || one.tail == other.head || one.head == other.tail || one.head == other.head) continue;
      const std::vector<Point>&a = lines[e], &b = lines[f];
      for (std::size_t i = 1; i < a.size(); ++i) {
        for (std::size_t j = 1; j < b.size(); ++j) {
          // Segments cross when each has its ends on opposite sides of the other. For (0, 0)-(2,
          // 2) and (0, 2)-(2, 0) the products are both -16, so they count; segments that only
          // touch give 0 and don't. Every such point is counted, so two edges that cross twice add
          // two.
          found += cross(a[i - 1], a[i], b[j - 1]) * cross(a[i - 1], a[i], b[j]) < 0 &&
                           cross(b[j - 1], b[j], a[i - 1]) * cross(b[j - 1], b[j], a[i]) < 0
                       ? 1
                       : 0;
        }
      }
    }
  }
  return found;
}

// How many different values the vertices' centres take across and down, to a point.
std::pair<std::size_t, std::size_t> columnsAndRows(const Svg& svg) {
  std::vector<double> xs, ys;
  for (const SvgVertex& vertex : svg.vertices) {
    xs.push_back(vertex.centre.x);
    ys.push_back(vertex.centre.y);
  }
  const auto distinct = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    std::size_t count = 1;
    // In sorted order, a step of more than a point from the value before starts a new one: 10,
    // 10.4 and 50 are two values. The count starts at 1, so the drawing must have a vertex.
    for (std::size_t k = 1; k < values.size(); ++k) count += values[k] - values[k - 1] > 1 ? 1 : 0;
    return count;
  };
  return {distinct(xs), distinct(ys)};
}

// Whether the vertices lie on a circle at equal steps round it, to a point.
bool onRegularPolygon(const Svg& svg) {
  // The centre is taken as the mean of the vertices, which is the circle's centre if they do form
  // a regular polygon. There must be at least one vertex, as the first gives the radius that the
  // rest are held to.
  Point centre;
  const double n = static_cast<double>(svg.vertices.size());
  for (const SvgVertex& vertex : svg.vertices) centre = {centre.x + vertex.centre.x / n, centre.y + vertex.centre.y / n};
  std::vector<double> angles;
  const double radius = std::hypot(svg.vertices[0].centre.x - centre.x, svg.vertices[0].centre.y - centre.y);
  for (const SvgVertex& vertex : svg.vertices) {
    if (std::fabs(std::hypot(vertex.centre.x - centre.x, vertex.centre.y - centre.y) - radius) > 1) return false;
    angles.push_back(std::atan2(vertex.centre.y - centre.y, vertex.centre.x - centre.x));
  }
  std::sort(angles.begin(), angles.end());
  for (std::size_t k = 1; k < angles.size(); ++k) {
    // Compares arcs rather than angles, so the tolerance is a point on the page at any size: for 4
    // vertices at radius 100 each step should be about 157.1. The step from the last angle round
    // to the first isn't compared, being what the others leave of the full turn.
    if (std::fabs((angles[k] - angles[k - 1]) * radius - 2 * 3.14159265358979323846 * radius / n) > 1) return false;
  }
  return true;
}

// Edges between the named vertices, as listed.
Edges named(const std::vector<std::string>& pairs) {
  // "000-001" joins 000 and 001. The split is at the first hyphen, so names can't contain one.
  Edges edges;
  for (const std::string& pair : pairs) edges.emplace_back(pair.substr(0, pair.find('-')), pair.substr(pair.find('-') + 1));
  return edges;
}

// The complete bipartite graph: every "t" vertex joined to every "b" vertex, top × bottom edges in
// all.
Edges twoRows(int top, int bottom) {
  Edges edges;
  for (int u = 0; u < top; ++u) {
    for (int v = 0; v < bottom; ++v) edges.emplace_back("t" + std::to_string(u), "b" + std::to_string(v));
  }
  return edges;
}

// As grid(), but with a row count and a column count of their own. 3 rows and 4 columns give 17
// edges, or 24 as a torus.
Edges rectangularGrid(int rows, int columns, bool torus) {
  Edges edges;
  const auto name = [&](int row, int column) { return letter(row % rows) + std::to_string(column % columns); };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (torus || column + 1 < columns) edges.emplace_back(name(row, column), name(row, column + 1));
      if (torus || row + 1 < rows) edges.emplace_back(name(row, column), name(row + 1, column));
    }
  }
  return edges;
}

// A planar graph of `n` vertices and up to 30 edges: a cycle with chords that nest, none crossing.
Edges nestedChords(int n, unsigned seed) {
  std::mt19937 random(seed);
  Edges edges;
  for (int k = 0; k < n; ++k) edges.emplace_back(letter(k), letter((k + 1) % n));
  std::vector<std::pair<int, int>> chords;
  // The tries are bounded because a random chord is often refused, so a graph may end with fewer
  // edges than the limit allows.
  for (int tries = 0; tries < 60 && static_cast<int>(edges.size()) < std::min(30, 2 * n); ++tries) {
    const int a = static_cast<int>(random() % n), b = static_cast<int>(random() % n);
    const int u = std::min(a, b), v = std::max(a, b);
    // Leaves out loops and chords between neighbours on the cycle, which would double an edge of
    // it; 0 and n - 1 are neighbours too.
    if (v - u < 2 || (u == 0 && v == n - 1)) continue;
    const bool nests = std::all_of(chords.begin(), chords.end(), [&](const std::pair<int, int>& c) {
      // Two chords may lie side by side or one within the other, common ends included. With 2-6
      // already there, 1-4 is refused, as just one of its ends lies between 2 and 6, while 3-5 is
      // taken. The same chord twice is refused as well.
      return (v <= c.first || u >= c.second || (u >= c.first && v <= c.second) || (u <= c.first && v >= c.second)) &&
             !(u == c.first && v == c.second);
    });
    if (!nests) continue;
    chords.emplace_back(u, v);
    edges.emplace_back(letter(u), letter(v));
  }
  return edges;
}

// The picture that eulerdraw makes of a planar classroom graph has no crossings; the others stand
// in their textbook shapes, as the SVG's own coordinates show, and the SVG names the shape.
TEST(DrawLayout, ClassroomGraphsTakeTheirTextbookShapes) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  // What is measured for a row beyond the name of its layout. The misreadings must be zero
  // whichever it is.
  enum class Check { noCrossings, polygon, twoRows, grid };
  struct Row {
    std::string name;
    std::string file;
    std::string layout;
    Check check = Check::noCrossings;
    std::pair<std::size_t, std::size_t> lattice = {0, 0};  // columns and rows, for a grid
  };
  std::vector<Row> rows = {
      {"house with an X", graphFile(named({"a-b", "b-c", "c-d", "d-a", "a-c", "b-d", "c-e", "d-e"})), "planar (Tutte)"},
      {"octahedron", graphFile(named({"a-c", "a-d", "a-e", "a-f", "b-c", "b-d", "b-e", "b-f", "c-e", "c-f", "d-e", "d-f"})),
       "planar (Tutte)"},
      {"cube", graphFile(named({"000-001", "000-010", "000-100", "001-011", "001-101", "010-011", "010-110", "100-101",
                                "100-110", "011-111", "101-111", "110-111"})),
       "planar (Tutte)"},
      {"wheel W5", graphFile(wheel(5)), "wheel"},
      {"wheel W12", graphFile(wheel(12)), "wheel"},
      {"K4", graphFile(complete(4)), "planar (Tutte)"},
      {"grid 3x4", graphFile(rectangularGrid(3, 4, false)), "grid", Check::grid, {4, 3}},
      {"K5", graphFile(complete(5)), "circle", Check::polygon},
      {"K7", graphFile(complete(7)), "circle", Check::polygon},
      {"K9", graphFile(complete(9)), "circle", Check::polygon},
      {"cycle of 8", graphFile(named({"a-b", "b-c", "c-d", "d-e", "e-f", "f-g", "g-h", "h-a"})), "circle", Check::polygon},
      {"K(3,3)", graphFile(twoRows(3, 3)), "two rows", Check::twoRows},
      {"K(4,4)", graphFile(twoRows(4, 4)), "two rows", Check::twoRows},
      {"torus 3x4", graphFile(rectangularGrid(3, 4, true)), "grid (torus)", Check::grid, {4, 3}},
      {"torus 4x4", graphFile(rectangularGrid(4, 4, true)), "grid (torus)", Check::grid, {4, 4}},
  };
  // Graphs of 7 to 18 vertices. Their layout is left empty and so isn't compared: any shape will
  // do that has no crossings.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    rows.push_back({"random planar, seed " + std::to_string(seed), graphFile(nestedChords(6 + static_cast<int>(seed), seed)), ""});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    directory.write("graph.txt", row.file);
    const Svg svg = readSvg(drawingOf(directory.file("graph.txt")).svg);
    ASSERT_FALSE(svg.vertices.empty());
    if (!row.layout.empty()) {
      EXPECT_EQ(svg.layout, "layout: " + row.layout);
    }
    switch (row.check) {
      case Check::noCrossings: EXPECT_EQ(crossingsOf(svg), 0u) << svg.layout; break;
      case Check::polygon: EXPECT_TRUE(onRegularPolygon(svg)); break;
      case Check::twoRows: EXPECT_EQ(columnsAndRows(svg).second, 2u); break;
      case Check::grid: EXPECT_EQ(columnsAndRows(svg), row.lattice); break;
    }
    EXPECT_EQ(misreadingsOf(svg), Misreadings()) << svg.layout;
  }
}

// Each numbered edge has one arrowhead, in its own colour, that points from the vertex before it
// in eulersolver's circuit to the one after: along the edge where the arrowhead stands.
TEST(DrawLayout, EachArrowheadPointsTheWayOfTheCircuit) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  const std::vector<std::pair<std::string, std::string>> graphs = {
      {"examples/stitches.txt", testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/stitches.txt")},
      {"K5", graphFile(complete(5))},
      {"torus 3x3", graphFile(grid(3, true))},
      {"random Eulerian", graphFile(randomEulerian(12, 30, 5))},
  };
  for (const auto& [name, file] : graphs) {
    SCOPED_TRACE(name);
    directory.write("graph.txt", file);
    const std::vector<std::string> circuit = printedCircuit(directory.path, "graph.txt");
    ASSERT_GE(circuit.size(), 2u);
    const Svg svg = readSvg(drawingOf(directory.file("graph.txt"), true).svg);
    std::map<std::string, std::string> names;  // node id to name
    // The circuit is printed in names but the edges' titles hold node ids, so the two are matched
    // through this map.
    for (const SvgVertex& vertex : svg.vertices) names[vertex.id] = vertex.name;
    std::size_t checked = 0;
    for (const SvgEdge& edge : svg.edges) {
      SCOPED_TRACE("edge " + edge.number);
      ASSERT_EQ(edge.arrow.size(), 4u) << "one arrowhead: base, tip, base, base";
      const std::size_t number = std::stoul(edge.number);
      ASSERT_LT(number, circuit.size());
      // Edge number k is the k-th step of the walk, from circuit[k - 1] to circuit[k]; the numbers
      // start at 1.
      const std::string from = circuit[number - 1], to = circuit[number];
      // The title gives the ends in an order that needn't be that of the walk, so both ways are
      // accepted and `forward` keeps which it was.
      const bool forward = names[edge.tail] == from && names[edge.head] == to;
      ASSERT_TRUE(forward || (names[edge.tail] == to && names[edge.head] == from));
      const Point tip = edge.arrow[1];
      // The polygon repeats its first point to close, so points 0 and 2 are the two corners of the
      // base and their midpoint is where the arrowhead starts.
      const Point base = {(edge.arrow[0].x + edge.arrow[2].x) / 2, (edge.arrow[0].y + edge.arrow[2].y) / 2};
      Point fromCentre, toCentre;
      for (const SvgVertex& vertex : svg.vertices) {
        if (vertex.id == (forward ? edge.tail : edge.head)) fromCentre = vertex.centre;
        if (vertex.id == (forward ? edge.head : edge.tail)) toCentre = vertex.centre;
      }
      if (from == to) continue;  // a loop goes either way
      // The arrowhead points to the vertex that the walk went to: its tip is nearer to it, along
      // the direction from the other end.
      const double along = (tip.x - base.x) * (toCentre.x - fromCentre.x) + (tip.y - base.y) * (toCentre.y - fromCentre.y);
      // A positive dot product means less than a right angle between the arrowhead and the line
      // from centre to centre, which leaves room for a curved edge.
      EXPECT_GT(along, 0);
      EXPECT_FALSE(edge.stroke.empty());
      ++checked;
    }
    // Loops are skipped above; this makes sure that some edge had its direction checked.
    EXPECT_GT(checked, 0u);
  }
}

// Checks one graph above the routing bound, then small ones with and without a named engine. A
// layout's name that equals the engine's exactly shows that nothing else was added to it.
TEST(DrawLayout, OnlySmallGraphsAreRoutedAndMinusKLaysOutWithOneEngine) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  // Above the bound: a layout of its own, never routed, and in a time near the search's budget.
  directory.write("graph.txt", graphFile(randomEulerian(60, static_cast<int>(routeAtMost) + 40, 3)));
  const Drawn large = drawingOf(directory.file("graph.txt"));
  const Svg read = readSvg(large.svg);
  // The number is exact although randomEulerian() gives only about as many as asked: it rests on
  // the walk of seed 3 closing with a single edge. Another seed may need another number.
  EXPECT_EQ(read.edges.size(), routeAtMost + 40);
  EXPECT_EQ(read.layout.find("routed"), std::string::npos) << read.layout;
  EXPECT_LT(large.seconds, 30) << "it ended";
  // -K names the engine that lays out, with no search: examples/cities.txt, a 4-cycle, which the
  // search draws as a square, and K7.
  directory.write("cycle.txt", testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/cities.txt"));
  EXPECT_EQ(readSvg(drawingOf(directory.file("cycle.txt")).svg).layout, "layout: circle");
  EXPECT_EQ(readSvg(drawingOf(directory.file("cycle.txt"), false, "neato").svg).layout, "layout: neato");
  directory.write("k7.txt", graphFile(complete(7)));
  for (const char* engine : {"neato", "circo", "dot", "sfdp"}) {
    EXPECT_EQ(readSvg(drawingOf(directory.file("k7.txt"), false, engine).svg).layout, std::string("layout: ") + engine);
  }
}

// What the search tells its progress hook, one "number candidate" line a call, written to a file: the
// layout is made in a child process, which the test reads back. Layouts after the second are refused.
std::string progressFile;
// The file is opened to append and closed at each call, so every line is written out by the time
// the child process ends; a variable set there wouldn't reach the test.
bool recordProgress(const std::string& candidate, std::size_t number) {
  std::FILE* out = std::fopen(progressFile.c_str(), "a");
  if (out != nullptr) {
    std::fprintf(out, "%zu %s\n", number, candidate.c_str());
    std::fclose(out);
  }
  return number <= 2;
}

TEST(DrawLayout, TheSearchAsksItsHookBeforeEachLayoutAndKeepsTheBestOfThoseAllowed) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  // The 10x10 torus, too large for a textbook shape, which no first layout draws without a misreading:
  // the search goes on past it.
  directory.write("torus.txt", graphFile(grid(10, true)));
  // Set before the drawing is made, as the child process sees the name as it was when it started.
  progressFile = directory.file("progress.txt");
  setLayoutProgress(recordProgress);
  const std::string layout = readSvg(drawingOf(directory.file("torus.txt")).svg).layout;
  // The hook is global, so it's taken off before any assertion can leave the test, or later tests
  // would have their layouts refused as well.
  setLayoutProgress(nullptr);
  std::istringstream told(testsupport::readWholeFile(progressFile));
  std::vector<std::string> allowed;
  std::size_t calls = 0, number = 0;
  std::string candidate;
  // The candidate is read as the rest of its line because names can hold spaces. The calls must be
  // numbered 1, 2, 3 and so on without a gap.
  while (told >> number >> std::ws && std::getline(told, candidate)) {
    EXPECT_EQ(number, ++calls) << candidate;
    if (number <= 2) allowed.push_back("layout: " + candidate);
  }
  ASSERT_EQ(allowed.size(), 2U);
  EXPECT_GT(calls, 2U) << "the search asks on about the layouts it would try";
  // The layout kept must be one of the two that the hook allowed, whichever of them drew better.
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), layout), allowed.end()) << layout;
}

// The default layout goes by the vertices and by the edges: neato's cost grows with both, and a
// dense graph of few vertices, 200 and 4,998 edges, ran past the default time limit with it.
TEST(DrawLayout, TheDefaultLayoutGoesBySizeInVerticesAndEdges) {
  // Both bounds are inclusive: a graph at both still gets neato, one edge more gets sfdp. The row
  // of 20 vertices shows that edges alone can decide.
  struct Row {
    std::size_t vertices, edges;
    const char* layout;
  };
  const Row rows[] = {
      {3, 3, "neato"},          {neatoAtMost, neatoEdgesAtMost, "neato"},
      {neatoAtMost + 1, 300, "sfdp"}, {neatoAtMost, neatoEdgesAtMost + 1, "sfdp"},
      {200, 4998, "sfdp"},      {20, 4998, "sfdp"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.vertices) + " vertices, " + std::to_string(row.edges) + " edges");
    Picture picture;
    // Empty nodes and edges are enough here, as only their numbers differ between the rows.
    picture.nodes.resize(row.vertices);
    picture.edges.resize(row.edges);
    EXPECT_EQ(defaultLayout(picture), row.layout);
  }
}

}  // namespace
