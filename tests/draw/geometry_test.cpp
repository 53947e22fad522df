// The geometry of a drawing against plain arithmetic: the crossings of straight edges counted pair
// by pair, and marks and counts that do not change with the extent of the drawing, which decides
// how its parts are filed for the search of what is near what.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "drawinggeometry.h"

namespace {

using geometry::Point;

// A drawing of `edges` straight edges at random places in a square of `side` points, each between
// two vertices of its own and drawn as one cubic piece with its control points on the line.
geometry::Drawing randomDrawing(unsigned seed, std::size_t edges, double side) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> place(0, side);
  geometry::Drawing drawing;
  for (std::size_t e = 0; e < edges; ++e) {
    const Point a = {place(random), place(random)}, b = {place(random), place(random)};
    drawing.vertices.push_back({a, 9, 9});
    drawing.vertices.push_back({b, 9, 9});
    geometry::Edge edge;
    edge.tail = 2 * e;
    edge.head = 2 * e + 1;
    edge.curve = {a, {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3}, {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3}, b};
    edge.labelWidth = 14;
    edge.labelHeight = 12;
    drawing.edges.push_back(edge);
  }
  return drawing;
}

// Whether the segments ab and cd cross at a point inside both.
bool properlyCross(Point a, Point b, Point c, Point d) {
  const auto cross = [](Point o, Point p, Point q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
  return cross(a, b, c) * cross(a, b, d) < 0 && cross(c, d, a) * cross(c, d, b) < 0;
}

TEST(DrawGeometry, StraightEdgesCrossAsOftenAsTheirSegmentsDo) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const geometry::Drawing drawing = randomDrawing(seed, 300, 600);
    std::size_t crossings = 0;
    for (std::size_t e = 0; e < drawing.edges.size(); ++e) {
      for (std::size_t f = e + 1; f < drawing.edges.size(); ++f) {
        const std::vector<Point>& p = drawing.edges[e].curve;
        const std::vector<Point>& q = drawing.edges[f].curve;
        crossings += properlyCross(p.front(), p.back(), q.front(), q.back()) ? 1 : 0;
      }
    }
    EXPECT_GT(crossings, 1000u);
    EXPECT_EQ(geometry::count(drawing, {}).crossings, crossings);
  }
}

TEST(DrawGeometry, MarksAndCountsDoNotDependOnHowFarTheDrawingReaches) {
  const geometry::Drawing drawing = randomDrawing(7, 400, 400);
  geometry::Drawing wider = drawing;
  wider.vertices.push_back({{40000, -30000}, 9, 9});  // far from everything else, and alone
  const std::vector<geometry::Marks> marks = geometry::placeMarks(drawing), widerMarks = geometry::placeMarks(wider);
  ASSERT_EQ(marks.size(), widerMarks.size());
  for (std::size_t e = 0; e < marks.size(); ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(marks[e].labelAt, widerMarks[e].labelAt);
    EXPECT_EQ(marks[e].arrowBase, widerMarks[e].arrowBase);
  }
  const geometry::Counts counts = geometry::count(drawing, marks), widerCounts = geometry::count(wider, widerMarks);
  EXPECT_GT(counts.misreadings(), 0u);
  EXPECT_EQ(counts.edgesOverVertices, widerCounts.edgesOverVertices);
  EXPECT_EQ(counts.labelsOnOtherEdges, widerCounts.labelsOnOtherEdges);
  EXPECT_EQ(counts.labelsOverlapping, widerCounts.labelsOverlapping);
  EXPECT_EQ(counts.crossings, widerCounts.crossings);
}

}  // namespace
