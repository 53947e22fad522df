#pragma once

// The geometry of a laid-out drawing, apart from Graphviz: where each edge's number and arrowhead
// go along its curve, and what a reader would misread in the drawing, counted. Coordinates are in
// points, as Graphviz lays out, y upwards.

#include <cstddef>
#include <vector>

namespace geometry {

struct Point {
  double x = 0, y = 0;
};

struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;
};

/// A vertex as drawn: an ellipse (a circle when rx == ry) around its centre, its outer border included.
struct Vertex {
  Point centre;
  double rx = 0, ry = 0;
};

/// An edge as drawn: its ends, its curve from the tail's border to the head's, as Graphviz gives it
/// (cubic Bézier pieces, 3n+1 points), and the size of its number's box (0 for no number).
struct Edge {
  std::size_t tail = 0, head = 0;
  std::vector<Point> curve;
  double labelWidth = 0, labelHeight = 0;
};

struct Drawing {
  std::vector<Vertex> vertices;
  std::vector<Edge> edges;
};

/// Where an edge's number and arrowhead go: as arc lengths along its curve, and the number's
/// centre. The arrowhead runs from `arrowBase` to `arrowTip`, towards the head.
struct Marks {
  bool labelled = false;
  double labelAt = 0, arrowBase = 0, arrowTip = 0;
  Point label;
};

/// What a reader could misread in a drawing.
struct Counts {
  std::size_t edgesOverVertices = 0;  ///< edges that pass over a vertex that is not one of their ends
  std::size_t labelsOnOtherEdges = 0; ///< numbers whose box another edge passes through
  std::size_t labelsOverlapping = 0;  ///< numbers that overlap another number, an arrowhead or a vertex
  std::size_t crossings = 0;          ///< points where two edges cross

  std::size_t misreadings() const { return edgesOverVertices + labelsOnOtherEdges + labelsOverlapping; }
};

/// The length of the arrowhead that shows the way of an edge, in points.
constexpr double arrowLength = 11;

/// The edge's curve as a line of points, close enough to it for drawing and counting.
std::vector<Point> flatten(const std::vector<Point>& curve);

/// Bends each straight edge that passes over a vertex not its own into a curve that goes round
/// it, as little as clears every such vertex; an edge that no bend clears stays as it is. Returns
/// whether any edge was bent.
bool bendAroundVertices(Drawing& drawing);

/// The box that holds every vertex and curve.
Box bounds(const Drawing& drawing);

/// Places each labelled edge's number on its own curve, where no other edge, number, arrowhead
/// or vertex is in its way if there is such a place near the middle, and its arrowhead just past
/// it; an edge without a number gets neither. Takes time about linear in the edges times the
/// edges and vertices near each.
std::vector<Marks> placeMarks(const Drawing& drawing);

/// Counts the misreadings of `drawing` with its marks placed as `marks` says.
Counts count(const Drawing& drawing, const std::vector<Marks>& marks);

/// The Bézier pieces of `curve` between the arc lengths `from` and `to`, as 3n+1 points.
std::vector<Point> section(const std::vector<Point>& curve, double from, double to);

/// The point at arc length `at` along `curve`.
Point pointAt(const std::vector<Point>& curve, double at);

}  // namespace geometry
