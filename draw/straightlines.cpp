/*
 * Tests a straight-edged drawing by brute force, pair by pair, using signed areas for crossings
 * and point-to-segment distances for closeness. Nothing is kept between calls, and each edge's
 * ends must be valid indices into the positions.
 */
#include "straightlines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace shapes {

namespace {

// Twice the signed area of triangle oab: its sign tells on which side of the line oa the point b
// lies.
double cross(const Position& o, const Position& a, const Position& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double distance(const Position& a, const Position& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double segmentDistance(const Position& p, const Position& a, const Position& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, squared = dx * dx + dy * dy;
  // Clamping keeps the nearest point on the segment: for a (0,0), b (4,0), p (6,0), t is 24/16,
  // cut to 1, and the distance is 2. A segment of no length uses a.
  const double t = squared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Whether the segments ab and cd cross at a point inside both: touching does not count, and
// clearance() tells of a vertex on an edge.
bool properlyCross(const Position& a, const Position& b, const Position& c, const Position& d) {
  const double scale = std::max({distance(a, b), distance(c, d), 1e-12});
  // Areas grow with the square of length, so the tolerance does too: 1e-7 when the longer segment
  // is 10.
  const double tolerance = 1e-9 * scale * scale;
  const double abc = cross(a, b, c), abd = cross(a, b, d), cda = cross(c, d, a), cdb = cross(c, d, b);
  return ((abc > tolerance && abd < -tolerance) || (abc < -tolerance && abd > tolerance)) &&
         ((cda > tolerance && cdb < -tolerance) || (cda < -tolerance && cdb > tolerance));
}

}  // namespace

std::size_t crossings(const std::vector<Position>& positions, const EdgeList& edges) {
  std::size_t found = 0;
  for (std::size_t e = 0; e < edges.size(); ++e) {
    for (std::size_t f = e + 1; f < edges.size(); ++f) {
      const auto [a, b] = edges[e];
      const auto [c, d] = edges[f];
      if (a == c || a == d || b == c || b == d) continue;
      if (properlyCross(positions[a], positions[b], positions[c], positions[d])) ++found;
    }
  }
  return found;
}

double clearance(const std::vector<Position>& positions, const EdgeList& edges) {
  // Stays at this maximum when there are fewer than two vertices.
  double nearest = std::numeric_limits<double>::max();
  for (std::size_t u = 0; u < positions.size(); ++u) {
    for (std::size_t v = u + 1; v < positions.size(); ++v) nearest = std::min(nearest, distance(positions[u], positions[v]));
    for (const auto& [a, b] : edges) {
      if (a != u && b != u) nearest = std::min(nearest, segmentDistance(positions[u], positions[a], positions[b]));
    }
  }
  return nearest;
}

double shortestEdge(const std::vector<Position>& positions, const EdgeList& edges) {
  // Returned unchanged when there are no edges; a loop gives 0.
  double shortest = std::numeric_limits<double>::max();
  for (const auto& [a, b] : edges) shortest = std::min(shortest, distance(positions[a], positions[b]));
  return shortest;
}

}  // namespace shapes
