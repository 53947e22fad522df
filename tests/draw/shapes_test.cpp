// The textbook shapes from the graph's structure alone: planar graphs without crossings, polygons
// with equal sides on a circle, two rows, grids, the Petersen graph; the simple graph beneath a
// multigraph; and what gets no shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "shapes.h"
#include "straightlines.h"

namespace {

using shapes::EdgeList;
using shapes::Layout;
using shapes::Position;

// Builds graphs whose shape is known beforehand, passes them through layoutsOf and measures the
// positions that come back. A Graph holds vertices numbered from 0 and edges as pairs of those
// numbers, so every end must be below `vertices`. Many tests send the graph through shuffled
// first, so that a shape cannot be found from the numbering; those that read positions by index
// keep the builder's own numbers. The layout's positions are indexed by vertex, which is why the
// same edge list serves both to ask for a layout and to check it.
struct Graph {
  std::size_t vertices = 0;
  EdgeList edges;
};

// Each pair is joined once, the smaller number first, which makes n(n-1)/2 edges: 10 for n = 5.
// The last edge joins the two highest numbers.
Graph complete(std::size_t n) {
  Graph graph{n, {}};
  for (std::size_t u = 0; u < n; ++u) {
    for (std::size_t v = u + 1; v < n; ++v) graph.edges.emplace_back(u, v);
  }
  return graph;
}

// The remainder closes the ring: for n = 5 the last edge is 4-0. Below n = 3 this is no simple
// cycle, since n = 2 gives the same edge twice and n = 1 a loop.
Graph cycle(std::size_t n) {
  Graph graph{n, {}};
  for (std::size_t u = 0; u < n; ++u) graph.edges.emplace_back(u, (u + 1) % n);
  return graph;
}

// The rim 0..rim-1 and the hub last.
Graph wheel(std::size_t rim) {
  Graph graph = cycle(rim);
  ++graph.vertices;
  for (std::size_t u = 0; u < rim; ++u) graph.edges.emplace_back(rim, u);
  return graph;
}

// The top row takes the numbers 0 to top-1 and the bottom row those from `top` on; the test of the
// two rows tells the rows apart by this numbering.
Graph twoRows(std::size_t top, std::size_t bottom) {
  Graph graph{top + bottom, {}};
  for (std::size_t u = 0; u < top; ++u) {
    for (std::size_t v = 0; v < bottom; ++v) graph.edges.emplace_back(u, top + v);
  }
  return graph;
}

// The vertex in row r and column c is r * columns + c. Each one adds only its edges to the right
// and downwards, so no edge comes twice: 3x4 has 9 + 8 = 17 edges as a grid and 24 as a torus. A
// torus needs at least three rows and three columns; with two, the edge that wraps round would
// repeat the one beside it.
Graph lattice(std::size_t rows, std::size_t columns, bool torus) {
  Graph graph{rows * columns, {}};
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      if (torus || c + 1 < columns) graph.edges.emplace_back(r * columns + c, r * columns + (c + 1) % columns);
      if (torus || r + 1 < rows) graph.edges.emplace_back(r * columns + c, ((r + 1) % rows) * columns + c);
    }
  }
  return graph;
}

Graph listed(std::size_t vertices, EdgeList edges) { return {vertices, std::move(edges)}; }

// The outer ring is 0 to 4, each u has a spoke to u + 5, and the inner five are joined in steps of
// two: 5-7-9-6-8-5. That makes 15 edges, three at each vertex.
Graph petersen() {
  Graph graph{10, {}};
  for (std::size_t u = 0; u < 5; ++u) {
    graph.edges.emplace_back(u, (u + 1) % 5);
    graph.edges.emplace_back(u, u + 5);
    graph.edges.emplace_back(u + 5, 5 + (u + 2) % 5);
  }
  return graph;
}

// The same graph with its vertices renamed at random and its edges in another order, each edge
// given either way round.
Graph shuffled(const Graph& graph, unsigned seed) {
  // The seed fixes the generator's numbers, but how std::shuffle uses them is left to the standard
  // library, so another library may give another renaming. The checks must therefore hold for any
  // order.
  std::mt19937 random(seed);
  std::vector<std::size_t> name(graph.vertices);
  for (std::size_t v = 0; v < name.size(); ++v) name[v] = v;
  std::shuffle(name.begin(), name.end(), random);
  // name[v] is the new number of v. Being a permutation, it keeps the count of vertices and merges
  // no two of them.
  Graph renamed{graph.vertices, {}};
  for (const auto& [u, v] : graph.edges) {
    if (random() % 2 == 0) {
      renamed.edges.emplace_back(name[u], name[v]);
    } else {
      renamed.edges.emplace_back(name[v], name[u]);
    }
  }
  std::shuffle(renamed.edges.begin(), renamed.edges.end(), random);
  return renamed;
}

// A random planar graph: a triangulation grown by putting each new vertex in a triangle, thinned
// out at random but kept in one piece by a spanning path.
Graph randomPlanar(std::size_t vertices, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::array<std::size_t, 3>> triangles = {{0, 1, 2}};
  // Each pair has its smaller number first, so an edge met again is stored once. The set's sorted
  // order also fixes which random number below falls to which edge.
  std::set<std::pair<std::size_t, std::size_t>> edges = {{0, 1}, {1, 2}, {0, 2}};
  for (std::size_t v = 3; v < vertices; ++v) {
    const std::size_t pick = random() % triangles.size();
    // The corners are copied, not referred to: the next lines overwrite this triangle and may move
    // the whole vector as it grows.
    const auto [a, b, c] = triangles[pick];
    // The new vertex splits its triangle into three: one takes the old place and two are appended.
    // Inside a triangle it can reach all three corners without crossing an edge, which keeps the
    // graph planar.
    triangles[pick] = {a, b, v};
    triangles.push_back({b, c, v});
    triangles.push_back({a, c, v});
    for (const std::size_t end : {a, b, c}) edges.emplace(end, v);
  }
  Graph graph{vertices, {}};
  for (const auto& edge : edges) {
    // An edge between consecutive numbers stays without using up a random number; another one goes
    // when its number is divisible by three.
    if (edge.second == edge.first + 1 || random() % 3 != 0) graph.edges.push_back(edge);
  }
  return graph;
}

double distance(const Position& a, const Position& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether the positions lie on a circle, one after the other at equal steps round it, in some order.
bool regularPolygon(const std::vector<Position>& positions) {
  // The mean of the corners is the centre of a regular polygon, wherever it lies. The list must
  // not be empty, as its first position gives the radius.
  Position centre;
  for (const Position& p : positions) centre = {centre.x + p.x / positions.size(), centre.y + p.y / positions.size()};
  std::vector<double> angles;
  const double radius = distance(positions[0], centre);
  for (const Position& p : positions) {
    if (std::fabs(distance(p, centre) - radius) > 1e-6 * radius) return false;
    angles.push_back(std::atan2(p.y - centre.y, p.x - centre.x));
  }
  std::sort(angles.begin(), angles.end());
  const double step = 2 * 3.14159265358979323846 / positions.size();
  // The gap from the last angle back to the first needs no check: if the others are all one step,
  // it is one too. For a pentagon, four gaps of 72 degrees leave 72. A corner at the jump of atan2
  // from pi to -pi sorts last or first, and the gaps stay equal.
  for (std::size_t k = 1; k < angles.size(); ++k) {
    if (std::fabs(angles[k] - angles[k - 1] - step) > 1e-6) return false;
  }
  return true;
}

std::vector<Layout> layoutsOf(const Graph& graph) { return shapes::textbookLayouts(graph.vertices, graph.edges); }

TEST(Shapes, PlanarGraphsAreDrawnWithoutCrossingsAndWithRoomAroundEachVertex) {
  struct Row {
    std::string name;
    Graph graph;
    // When empty, the name is not checked, but the drawings still are.
    std::string layout;  // the first drawing's
  };
  // Where several families fit, the name settles which comes first: a path is a grid of one row,
  // and a wheel, though planar, is expected under its own name.
  std::vector<Row> rows = {
      {"K4", complete(4), "planar (Tutte)"},
      {"house with an X", listed(5, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}, {2, 4}, {3, 4}}), "planar (Tutte)"},
      {"octahedron", listed(6, {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 4}, {2, 5}, {3, 4}, {3, 5}}),
       "planar (Tutte)"},
      {"cube", listed(8, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}),
       "planar (Tutte)"},
      {"wheel W5", wheel(5), "wheel"},
      {"wheel W12", wheel(12), "wheel"},
      {"grid 3x4", lattice(3, 4, false), "grid"},
      {"grid 5x6", lattice(5, 6, false), "grid"},
      {"K(2,5)", twoRows(2, 5), "planar (Tutte, triangulated)"},
      {"two triangles at a vertex", listed(5, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}}),
       "planar (Tutte, triangulated)"},
      {"a path", listed(4, {{0, 1}, {1, 2}, {2, 3}}), "grid"},
      {"a path of three, a star too", listed(3, {{0, 1}, {1, 2}}), "grid"},
      {"a tree", listed(6, {{0, 1}, {0, 2}, {0, 3}, {3, 4}, {3, 5}}), "planar (Tutte, triangulated)"},
  };
  // These have 7 to 18 vertices.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    rows.push_back({"random planar, seed " + std::to_string(seed), randomPlanar(6 + seed, seed), ""});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Graph graph = shuffled(row.graph, 5);
    const std::vector<Layout> layouts = layoutsOf(graph);
    ASSERT_FALSE(layouts.empty());
    if (!row.layout.empty()) {
      EXPECT_EQ(layouts.front().name, row.layout);
    }
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(layout.name);
      EXPECT_EQ(shapes::crossings(layout.positions, graph.edges), 0u);
      EXPECT_FALSE(layout.ownCrossings);
      EXPECT_EQ(layout.textbook, layout.name != "planar (Tutte, triangulated)");
      // Lengths are in the layout's own unit, the shortest edge being at least 1; the small
      // allowance is for rounding.
      EXPECT_GE(shapes::shortestEdge(layout.positions, graph.edges), 1 - 1e-9);
      EXPECT_GE(shapes::clearance(layout.positions, graph.edges), 0.6 - 1e-9);
    }
  }
}

TEST(Shapes, CompleteGraphsCyclesAndWheelRimsAreRegularPolygons) {
  for (const std::size_t n : {5, 7, 9}) {
    SCOPED_TRACE("K" + std::to_string(n));
    const std::vector<Layout> layouts = layoutsOf(complete(n));
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].name, "circle");
    EXPECT_TRUE(regularPolygon(layouts[0].positions));
    EXPECT_TRUE(layouts[0].ownCrossings);
    const Graph graph = complete(n);  // every four corners cross once
    // The product over 24 counts the ways to choose four corners: 5 for K5, 35 for K7 and 126 for
    // K9.
    EXPECT_EQ(shapes::crossings(layouts[0].positions, graph.edges), n * (n - 1) * (n - 2) * (n - 3) / 24);
  }
  for (const std::size_t n : {3, 6, 11}) {
    SCOPED_TRACE("cycle of " + std::to_string(n));
    const Graph graph = shuffled(cycle(n), 4);
    const std::vector<Layout> layouts = layoutsOf(graph);
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(layouts[0].name, "circle");
    EXPECT_TRUE(regularPolygon(layouts[0].positions));
    // Neighbours side by side: every edge a side of the polygon, the shortest.
    for (const auto& [u, v] : graph.edges) EXPECT_NEAR(distance(layouts[0].positions[u], layouts[0].positions[v]), 1, 1e-9);
  }
  // Left unshuffled, so that the hub is the last position and all before it are the rim.
  const std::vector<Layout> wheels = layoutsOf(wheel(8));
  ASSERT_FALSE(wheels.empty());
  const std::vector<Position> rim(wheels[0].positions.begin(), wheels[0].positions.end() - 1);
  EXPECT_TRUE(regularPolygon(rim));
  EXPECT_NEAR(wheels[0].positions.back().x, 0, 1e-9);
  EXPECT_NEAR(wheels[0].positions.back().y, 0, 1e-9);
}

// Every edge between the rows, each row a horizontal line.
TEST(Shapes, CompleteBipartiteGraphsStandInTwoRows) {
  for (const auto& [top, bottom] : {std::pair<std::size_t, std::size_t>{3, 3}, {4, 4}, {3, 5}}) {
    SCOPED_TRACE("K(" + std::to_string(top) + "," + std::to_string(bottom) + ")");
    const Graph graph = twoRows(top, bottom);
    const std::vector<Layout> layouts = layoutsOf(graph);
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].name, "two rows");
    const std::vector<Position>& at = layouts[0].positions;
    for (std::size_t v = 1; v < graph.vertices; ++v) {
      // Each vertex is compared with the first of its own row: in K(3,5), 1 and 2 with 0, and 4 to
      // 7 with 3.
      EXPECT_NEAR(at[v].y, at[v < top ? 0 : top].y, 1e-9);
    }
    EXPECT_GT(std::fabs(at[0].y - at[top].y), 0.5);
  }
}

// Neighbours one step apart along a row or a column, and no two vertices in one place: a lattice.
TEST(Shapes, GridsAndToriAreGrids) {
  for (const auto& [rows, columns, torus] : {std::tuple<std::size_t, std::size_t, bool>{3, 4, false}, {4, 4, false},
                                            {3, 4, true}, {4, 4, true}, {4, 6, true}}) {
    SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns) + (torus ? " torus" : " grid"));
    const Graph graph = shuffled(lattice(rows, columns, torus), 9);
    const std::vector<Layout> layouts = layoutsOf(graph);
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(layouts[0].name, torus ? "grid (torus)" : "grid");
    const std::vector<Position>& at = layouts[0].positions;
    std::set<std::pair<long, long>> places;
    // Rounding to thousandths keeps tiny errors of arithmetic from making two places, rows or
    // columns out of one.
    for (const Position& p : at) places.emplace(std::lround(p.x * 1000), std::lround(p.y * 1000));
    EXPECT_EQ(places.size(), graph.vertices);
    std::set<long> columnsSeen, rowsSeen;
    for (const Position& p : at) {
      columnsSeen.insert(std::lround(p.x * 1000));
      rowsSeen.insert(std::lround(p.y * 1000));
    }
    // The drawing may lie on its side, so the smaller count is taken for the rows. A case added
    // above must therefore not have more rows than columns.
    EXPECT_EQ(std::min(columnsSeen.size(), rowsSeen.size()), rows);
    EXPECT_EQ(std::max(columnsSeen.size(), rowsSeen.size()), columns);
    for (const auto& [u, v] : graph.edges) {
      const bool alongRow = std::fabs(at[u].y - at[v].y) < 1e-9, alongColumn = std::fabs(at[u].x - at[v].x) < 1e-9;
      EXPECT_TRUE(alongRow || alongColumn);
      // On a torus, the edges that wrap round join the ends of a row or column, so they cannot all
      // be one step long.
      if (!torus) {
        EXPECT_NEAR(distance(at[u], at[v]), 1, 1e-9);
      }
    }
  }
}

TEST(Shapes, ThePetersenGraphIsAPentagonAroundAPentagram) {
  const Graph graph = shuffled(petersen(), 11);
  const std::vector<Layout> layouts = layoutsOf(graph);
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0].name, "pentagon and pentagram");
  EXPECT_TRUE(layouts[0].ownCrossings);
  // The five crossings are the pentagram's own; the spokes and the outer ring add none.
  EXPECT_EQ(shapes::crossings(layouts[0].positions, graph.edges), 5u);
  Position centre;
  for (const Position& p : layouts[0].positions) centre = {centre.x + p.x / 10, centre.y + p.y / 10};
  std::vector<Position> outer, inner;
  std::vector<double> radii;
  for (const Position& p : layouts[0].positions) radii.push_back(distance(p, centre));
  // Halfway between the smallest and the largest radius, this parts the two rings without knowing
  // their sizes or which vertex was renamed to what.
  const double middle = (*std::min_element(radii.begin(), radii.end()) + *std::max_element(radii.begin(), radii.end())) / 2;
  for (std::size_t v = 0; v < 10; ++v) (radii[v] > middle ? outer : inner).push_back(layouts[0].positions[v]);
  ASSERT_EQ(outer.size(), 5u);
  EXPECT_TRUE(regularPolygon(outer));
  EXPECT_TRUE(regularPolygon(inner));
  // The inner five joined as a star: each to the two that are not beside it, further than a side.
  double side = distance(inner[0], inner[1]);
  // Finds the distance from inner[0] to its nearest fellow, as inner[1] may be one of the far
  // ones. inner[0] itself is passed over, or the side would come out as 0.
  for (const Position& p : inner) side = std::min(side, p.x == inner[0].x && p.y == inner[0].y ? side : distance(p, inner[0]));
  std::size_t innerEdges = 0;
  for (const auto& [u, v] : graph.edges) {
    if (radii[u] > middle || radii[v] > middle) continue;
    ++innerEdges;
    // A regular pentagon's diagonal is about 1.618 times its side, so 1.5 tells the two apart.
    EXPECT_GT(distance(layouts[0].positions[u], layouts[0].positions[v]), 1.5 * side);
  }
  // Without this count, the loop would pass even if it had met no inner edge.
  EXPECT_EQ(innerEdges, 5u);
}

TEST(Shapes, AMultigraphTakesTheShapeOfItsSimpleGraph) {
  Graph graph = cycle(5);
  // The edge 0-1 is now there three times, once the other way round, and vertex 2 gets a loop;
  // beneath them is still the cycle of five.
  graph.edges.emplace_back(0, 1);
  graph.edges.emplace_back(1, 0);
  graph.edges.emplace_back(2, 2);
  const std::vector<Layout> layouts = layoutsOf(graph);
  ASSERT_FALSE(layouts.empty());
  EXPECT_EQ(layouts[0].name, "circle");
  EXPECT_TRUE(regularPolygon(layouts[0].positions));
}

TEST(Shapes, NoShapeForGraphsInPiecesTooSmallOrTooLarge) {
  EXPECT_TRUE(layoutsOf(listed(6, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}})).empty());
  EXPECT_TRUE(layoutsOf(listed(2, {{0, 1}, {0, 1}})).empty());
  // One vertex over the limit gets nothing, and the next line checks that the limit itself is
  // still allowed.
  EXPECT_TRUE(layoutsOf(cycle(shapes::shapesAtMost + 1)).empty());
  EXPECT_FALSE(layoutsOf(cycle(shapes::shapesAtMost)).empty());
  // Neither planar nor of a family: K6 less an edge.
  Graph nearlyComplete = complete(6);
  // This leaves 14 edges, while a simple planar graph of six vertices has at most 3 * 6 - 6 = 12.
  nearlyComplete.edges.pop_back();
  EXPECT_TRUE(layoutsOf(nearlyComplete).empty());
}

}  // namespace
