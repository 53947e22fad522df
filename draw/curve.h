#pragma once

// An edge's curve, Graphviz's cubic Bézier pieces, as the geometry of a drawing measures it: a line
// of points close enough to the curve for drawing and counting, with the arc length at each.

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "drawinggeometry.h"

namespace geometry {

inline Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// A curve of 3n+1 points flattened: its points, the arc length at each, the piece and the
/// parameter on it of each, and the box that holds them.
struct FlatCurve {
  std::vector<Point> points;
  std::vector<double> length;
  std::vector<std::size_t> piece;
  std::vector<double> t;
  Box box;

  explicit FlatCurve(const std::vector<Point>& curve);

  /// The arc length of the whole curve.
  double total() const { return length.empty() ? 0 : length.back(); }
  /// The point at arc length `s`.
  Point at(double s) const;
  /// The piece and its parameter at arc length `s`.
  std::pair<std::size_t, double> parameter(double s) const;

 private:
  // The sample interval that holds arc length `s`: the index of its end.
  std::size_t interval(double s) const;
};

}  // namespace geometry
