#include "drawinggeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "boxgrid.h"
#include "curve.h"

namespace geometry {

namespace {

constexpr double pen = 1.5;  // how near a line may come to a box or an outline, about its half width and a little

Box grown(Box box, double by) { return {box.left - by, box.bottom - by, box.right + by, box.top + by}; }

bool meet(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

Box centred(Point centre, double width, double height) {
  return {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
}

Box outline(const Vertex& vertex) { return centred(vertex.centre, 2 * vertex.rx, 2 * vertex.ry); }

// Whether the box and the vertex's ellipse overlap: scaled so that the ellipse is the unit circle,
// the box stays a box, and its point nearest the centre tells.
bool meet(const Box& box, const Vertex& vertex) {
  // The ellipse is grown by the pen, so a box just beside the outline already counts as
  // overlapping.
  const double rx = vertex.rx + pen, ry = vertex.ry + pen;
  // Scaling each axis separately keeps the clamped point the nearest one, so it can be found
  // before scaling.
  const double x = std::clamp(vertex.centre.x, box.left, box.right), y = std::clamp(vertex.centre.y, box.bottom, box.top);
  const double dx = (x - vertex.centre.x) / rx, dy = (y - vertex.centre.y) / ry;
  return dx * dx + dy * dy < 1;
}

// Whether the segment from a to b passes through the box (Liang and Barsky's clipping).
bool crosses(Point a, Point b, const Box& box) {
  // t0 and t1 bound the part of the segment inside the sides tested so far. From (0,0) to (10,0)
  // with a box from x = 4 to 6 around y = 0, the left side raises t0 to 0.4 and the right side
  // lowers t1 to 0.6, so the segment crosses.
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.bottom, box.top - a.y};
  for (int k = 0; k < 4; ++k) {
    // The segment runs parallel to this side: it is either beyond it altogether or not limited by
    // it.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// Whether the segment passes through the vertex's ellipse, scaled to the unit circle.
bool crosses(Point a, Point b, const Vertex& vertex) {
  const double rx = vertex.rx - pen, ry = vertex.ry - pen;  // a line that only grazes the outline reads as passing by
  if (rx <= 0 || ry <= 0) return false;
  const Point p = {(a.x - vertex.centre.x) / rx, (a.y - vertex.centre.y) / ry};
  const Point q = {(b.x - vertex.centre.x) / rx, (b.y - vertex.centre.y) / ry};
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double squared = dx * dx + dy * dy;
  // The parameter of the segment's point nearest the centre, held to the segment's ends; a segment
  // without length is tested as a point.
  const double t = squared > 0 ? std::clamp(-(p.x * dx + p.y * dy) / squared, 0.0, 1.0) : 0;
  const double x = p.x + t * dx, y = p.y + t * dy;
  return x * x + y * y < 1;
}

bool segmentsCross(Point a, Point b, Point c, Point d) {
  const auto side = [](Point p, Point q, Point r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  // Each segment's ends must lie strictly on opposite sides of the other. Segments that only touch
  // or lie along each other do not count, so edges that merely meet at a common end add no
  // crossing.
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The box around an arrowhead from base to tip.
Box arrowBox(const FlatCurve& line, double base, double tip) {
  const Point b = line.at(base), t = line.at(tip);
  const double halfWidth = arrowLength * 0.35;
  return {std::min(b.x, t.x) - halfWidth, std::min(b.y, t.y) - halfWidth, std::max(b.x, t.x) + halfWidth,
          std::max(b.y, t.y) + halfWidth};
}

// The segments of every flattened line, filed in a grid: what crosses a box is looked for among
// the segments near it, and crossings among the segments that share a square, instead of every
// line held against every box and every other line. Each square holds copies of its segments, so
// that it is read in a row.
class SegmentIndex {
 public:
  SegmentIndex(const std::vector<FlatCurve>& lines, const Box& bounds)
      : grid(bounds, segmentCount(lines), 8), lineSeen(lines.size(), 0) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const std::vector<Point>& points = lines[l].points;
      for (std::size_t k = 1; k < points.size(); ++k) {
        const Segment segment{points[k - 1], points[k], static_cast<std::uint32_t>(l)};
        grid.add(segment, boxOf(segment));
      }
    }
  }

  // How many lines but line `except` pass through `box`.
  std::size_t linesCrossing(const Box& box, std::size_t except) {
    if (++stamp == 0) {
      std::fill(lineSeen.begin(), lineSeen.end(), 0);
      stamp = 1;
    }
    std::size_t found = 0;
    grid.forEachNear(box, [&](const Segment& segment) {
      if (segment.line == except || lineSeen[segment.line] == stamp || !crosses(segment.a, segment.b, box)) return;
      lineSeen[segment.line] = stamp;
      ++found;
    });
    return found;
  }

  // The points where two lines cross.
  std::size_t crossings() const {
    std::size_t found = 0;
    grid.forEachPairInASquare([&](const Segment& s, const Segment& t, std::size_t square) {
      if (s.line == t.line) return;
      const Box a = boxOf(s), b = boxOf(t);
      if (!meet(a, b)) return;
      // Two segments share every square of the corner where their boxes begin to overlap: they
      // are held against each other in that square alone.
      if (grid.grid().of(std::max(a.left, b.left), std::max(a.bottom, b.bottom)) != square) return;
      if (segmentsCross(s.a, s.b, t.a, t.b)) ++found;
    });
    return found;
  }

 private:
  struct Segment {
    Point a, b;
    std::uint32_t line;
  };

  static std::size_t segmentCount(const std::vector<FlatCurve>& lines) {
    std::size_t count = 0;
    for (const FlatCurve& line : lines) count += line.points.empty() ? 0 : line.points.size() - 1;
    return count;
  }
  static Box boxOf(const Segment& s) {
    return {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y)};
  }

  SquareLists<Segment> grid;
  std::vector<std::uint32_t> lineSeen;  // by line, the stamp of the last query that counted it
  std::uint32_t stamp = 0;
};

// The vertices filed in a grid by their outlines grown by the pen, the most that meet() finds.
BoxGrid vertexGrid(const Drawing& drawing, const Box& bounds) {
  BoxGrid grid(bounds, drawing.vertices.size(), 1);
  for (const Vertex& vertex : drawing.vertices) grid.add(grown(outline(vertex), pen));
  return grid;
}

class Placer {
 public:
  explicit Placer(const Drawing& drawing)
      : drawing(drawing), lines(flatLines(drawing)), area(bounds(drawing)), segments(lines, area),
        vertices(vertexGrid(drawing, area)), taken(area, 2 * drawing.edges.size(), 1) {}

  std::vector<Marks> place() {
    std::vector<Marks> marks(drawing.edges.size());
    for (std::size_t e = 0; e < drawing.edges.size(); ++e) {
      const Edge& edge = drawing.edges[e];
      if (edge.labelWidth <= 0 || lines[e].points.size() < 2) continue;
      marks[e] = best(e);
      take(centred(marks[e].label, edge.labelWidth, edge.labelHeight));
      take(arrowBox(lines[e], marks[e].arrowBase, marks[e].arrowTip));
    }
    return marks;
  }

 private:
  // The place along edge e, from its middle outwards, that costs least.
  Marks best(std::size_t e) {
    static const double fractions[] = {0.5,  0.46, 0.54, 0.42, 0.58, 0.38, 0.62, 0.34, 0.66, 0.3,  0.7,  0.26, 0.74,
                                       0.22, 0.78, 0.19, 0.81, 0.16, 0.84, 0.13, 0.87, 0.1,  0.9};
    const FlatCurve& line = lines[e];
    const Edge& edge = drawing.edges[e];
    const double total = line.total();
    Marks chosen;
    double lowest = std::numeric_limits<double>::max();
    for (const double fraction : fractions) {
      Marks marks;
      marks.labelled = true;
      marks.labelAt = fraction * total;
      marks.label = line.at(marks.labelAt);
      const Box box = centred(marks.label, edge.labelWidth, edge.labelHeight);
      // The arrowhead begins where the curve leaves the number's box, after it or, where the rest
      // of the edge is too short, before it.
      double after = marks.labelAt, before = marks.labelAt;
      const double step = 0.5;
      while (after < total && pointInside(line.at(after), grown(box, 1))) after += step;
      while (before > 0 && pointInside(line.at(before), grown(box, 1))) before -= step;
      double cost = std::abs(fraction - 0.5);
      if (after + arrowLength <= total - 2) {
        marks.arrowBase = after;
        marks.arrowTip = after + arrowLength;
      } else if (before - arrowLength >= 2) {
        marks.arrowBase = before - arrowLength;
        marks.arrowTip = before;
        cost += 0.5;
      } else {
        marks.arrowBase = std::max(0.0, total - arrowLength - 1);
        marks.arrowTip = std::max(marks.arrowBase, total - 1);
        cost += 50;
      }
      cost += 100 * conflicts(e, box, true);
      cost += 10 * conflicts(e, arrowBox(line, marks.arrowBase, marks.arrowTip), false);
      if (cost < lowest) {
        lowest = cost;
        chosen = marks;
      }
      if (cost < 1) break;
    }
    return chosen;
  }

  static bool pointInside(Point p, const Box& box) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.bottom && p.y <= box.top;
  }

  // What is in the way of a box of edge e: other edges (for a number), vertices, marks placed before.
  double conflicts(std::size_t e, const Box& box, bool number) {
    double found = 0;
    if (number) found += static_cast<double>(segments.linesCrossing(grown(box, pen), e));
    vertices.forEachNear(box, [&](std::uint32_t v) {
      if (meet(box, drawing.vertices[v])) ++found;
    });
    taken.forEachNear(box, [&](std::uint32_t k) {
      if (meet(box, taken[k])) ++found;
    });
    return found;
  }

  // A number or an arrowhead placed, as what comes near it sees it: one point wider each way.
  void take(const Box& placed) { taken.add(grown(placed, 1)); }

  static std::vector<FlatCurve> flatLines(const Drawing& drawing) {
    std::vector<FlatCurve> lines;
    lines.reserve(drawing.edges.size());
    for (const Edge& edge : drawing.edges) lines.emplace_back(edge.curve);
    return lines;
  }

  const Drawing& drawing;
  std::vector<FlatCurve> lines;
  Box area;
  SegmentIndex segments;
  BoxGrid vertices;
  BoxGrid taken;  // the numbers and arrowheads placed so far
};

}  // namespace

std::vector<Marks> placeMarks(const Drawing& drawing) { return Placer(drawing).place(); }

namespace {

bool overOthers(const Drawing& drawing, const Edge& edge, const FlatCurve& line) {
  for (std::size_t v = 0; v < drawing.vertices.size(); ++v) {
    if (v == edge.tail || v == edge.head || !meet(line.box, outline(drawing.vertices[v]))) continue;
    for (std::size_t k = 1; k < line.points.size(); ++k) {
      if (crosses(line.points[k - 1], line.points[k], drawing.vertices[v])) return true;
    }
  }
  return false;
}

}  // namespace

bool bendAroundVertices(Drawing& drawing) {
  bool bent = false;
  for (Edge& edge : drawing.edges) {
    if (edge.tail == edge.head || edge.curve.size() != 4 || !overOthers(drawing, edge, FlatCurve(edge.curve))) continue;
    const Point a = edge.curve.front(), b = edge.curve.back();
    const double length = distance(a, b);
    if (length <= 0) continue;
    const Point normal = {-(b.y - a.y) / length, (b.x - a.x) / length};
    // The curve's middle moves three quarters as far as its control points.
    for (const double fraction : {0.08, 0.12, 0.16, 0.2, 0.25, 0.3, 0.36}) {
      bool cleared = false;
      for (const double side : {1.0, -1.0}) {
        const double offset = side * fraction * length / 0.75;
        std::vector<Point> curve = {a, lerp(a, b, 1.0 / 3), lerp(a, b, 2.0 / 3), b};
        for (std::size_t k = 1; k <= 2; ++k) {
          curve[k].x += normal.x * offset;
          curve[k].y += normal.y * offset;
        }
        if (!overOthers(drawing, edge, FlatCurve(curve))) {
          edge.curve = std::move(curve);
          cleared = bent = true;
          break;
        }
      }
      if (cleared) break;
    }
  }
  return bent;
}

Box bounds(const Drawing& drawing) {
  Box box = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
             std::numeric_limits<double>::lowest()};
  const auto add = [&](const Box& other) {
    box = {std::min(box.left, other.left), std::min(box.bottom, other.bottom), std::max(box.right, other.right),
           std::max(box.top, other.top)};
  };
  for (const Vertex& vertex : drawing.vertices) add(outline(vertex));
  for (const Edge& edge : drawing.edges) {
    if (!edge.curve.empty()) add(FlatCurve(edge.curve).box);
  }
  return box;
}

Counts count(const Drawing& drawing, const std::vector<Marks>& marks) {
  Counts counts;
  std::vector<FlatCurve> lines;
  lines.reserve(drawing.edges.size());
  for (const Edge& edge : drawing.edges) lines.emplace_back(edge.curve);
  const Box area = bounds(drawing);
  SegmentIndex segments(lines, area);
  for (std::size_t e = 0; e < drawing.edges.size(); ++e) {
    const Edge& edge = drawing.edges[e];
    const FlatCurve& line = lines[e];
    for (std::size_t v = 0; v < drawing.vertices.size(); ++v) {
      if (v == edge.tail || v == edge.head || !meet(line.box, outline(drawing.vertices[v]))) continue;
      bool over = false;
      for (std::size_t k = 1; k < line.points.size() && !over; ++k) {
        over = crosses(line.points[k - 1], line.points[k], drawing.vertices[v]);
      }
      if (over) {
        ++counts.edgesOverVertices;
        break;
      }
    }
  }
  counts.crossings = segments.crossings();
  // The numbers and the arrowheads, filed together: number k as 2k, its arrowhead as 2k + 1.
  std::vector<Box> marked;
  std::vector<std::size_t> edgeOfNumber;
  for (std::size_t e = 0; e < marks.size(); ++e) {
    if (!marks[e].labelled) continue;
    marked.push_back(centred(marks[e].label, drawing.edges[e].labelWidth, drawing.edges[e].labelHeight));
    marked.push_back(arrowBox(lines[e], marks[e].arrowBase, marks[e].arrowTip));
    edgeOfNumber.push_back(e);
  }
  BoxGrid marksGrid(area, marked.size(), 1);
  for (const Box& box : marked) marksGrid.add(box);
  BoxGrid vertices = vertexGrid(drawing, area);
  for (std::size_t n = 0; n < edgeOfNumber.size(); ++n) {
    const Box& box = marked[2 * n];
    counts.labelsOnOtherEdges += segments.linesCrossing(box, edgeOfNumber[n]) > 0 ? 1 : 0;
    bool overlapping = false;
    vertices.forEachNear(box, [&](std::uint32_t v) { overlapping = overlapping || meet(box, drawing.vertices[v]); });
    marksGrid.forEachNear(box, [&](std::uint32_t k) { overlapping = overlapping || (k / 2 != n && meet(box, marked[k])); });
    counts.labelsOverlapping += overlapping ? 1 : 0;
  }
  return counts;
}

}  // namespace geometry
