/*
 * Samples a chain of cubic Bézier pieces into points with a running sum of chord lengths, then
 * answers questions by distance along the curve. The constructor fills points, length, piece and t
 * in step, one entry per sample, and the lookups rely on their sharing an index. at() and
 * parameter() find the span through interval() and interpolate inside it. section() uses them only
 * to find where to cut, then cuts the original pieces, so the shape stays cubic.
 */
#include "curve.h"

#include <algorithm>
#include <limits>

namespace geometry {

namespace {

constexpr int samplesPerPiece = 24;

Point bezierPoint(const Point* p, double t) {
  const double u = 1 - t;
  return {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
          u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
}

// Splits the cubic piece `q` at its parameter t (de Casteljau): `left` gets the part before t,
// `right` the part after.
void splitAt(const Point* q, double t, Point* left, Point* right) {
  const Point ab = lerp(q[0], q[1], t), bc = lerp(q[1], q[2], t), cd = lerp(q[2], q[3], t);
  const Point abc = lerp(ab, bc, t), bcd = lerp(bc, cd, t);
  const Point m = lerp(abc, bcd, t);
  const Point before[4] = {q[0], ab, abc, m}, after[4] = {m, bcd, cd, q[3]};
  for (int k = 0; k < 4; ++k) {
    left[k] = before[k];
    right[k] = after[k];
  }
}

// The part of one cubic piece between its parameters a and b.
void subPiece(const Point* p, double a, double b, std::vector<Point>& out, bool first) {
  // Split at b and keep the left part, then split that at a / b and keep the right.
  Point left[4], right[4], q[4];
  splitAt(p, b, left, right);
  // The left part covers 0 to b, so a lies at a / b of it: for a = 0.25 and b = 0.5 this splits at
  // 0.5. It needs a <= b, and b = 0 would divide by zero.
  splitAt(left, b > 0 ? a / b : 0, right, q);
  for (int k = first ? 0 : 1; k < 4; ++k) out.push_back(q[k]);
}

}  // namespace

FlatCurve::FlatCurve(const std::vector<Point>& curve) {
  const std::size_t pieces = curve.size() >= 4 ? (curve.size() - 1) / 3 : 0;
  for (std::size_t k = 0; k < pieces; ++k) {
    // Later pieces skip sample 0, which is the end of the piece before: two pieces give 25 + 24 =
    // 49 points.
    for (int i = k == 0 ? 0 : 1; i <= samplesPerPiece; ++i) {
      const double at = static_cast<double>(i) / samplesPerPiece;
      const Point point = bezierPoint(&curve[3 * k], at);
      length.push_back(points.empty() ? 0 : length.back() + distance(points.back(), point));
      points.push_back(point);
      piece.push_back(k);
      t.push_back(at);
    }
  }
  if (points.empty() && !curve.empty()) {
    points.push_back(curve.front());
    length.push_back(0);
    piece.push_back(0);
    t.push_back(0);
  }
  box = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
         std::numeric_limits<double>::lowest()};
  for (const Point& p : points) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.top = std::max(box.top, p.y);
  }
}

std::size_t FlatCurve::interval(double at) const {
  const auto end = std::lower_bound(length.begin(), length.end(), at);
  const std::size_t j = static_cast<std::size_t>(end - length.begin());
  // Needs at least two points. A length before the start gives 1 and one past the end gives the
  // last index, so both j - 1 and j can be read.
  return std::max<std::size_t>(1, std::min(j, points.size() - 1));
}

Point FlatCurve::at(double s) const {
  if (points.size() < 2) return points.empty() ? Point() : points[0];
  const std::size_t j = interval(s);
  const double span = length[j] - length[j - 1];
  return lerp(points[j - 1], points[j], span > 0 ? std::clamp((s - length[j - 1]) / span, 0.0, 1.0) : 0);
}

std::pair<std::size_t, double> FlatCurve::parameter(double s) const {
  if (points.size() < 2) return {0, 0};
  const std::size_t j = interval(s);
  const double span = length[j] - length[j - 1];
  const double f = span > 0 ? std::clamp((s - length[j - 1]) / span, 0.0, 1.0) : 0;
  // A joint is stored once, as t = 1 of the earlier piece, so a span that enters a new piece
  // starts at 0 on it.
  const double t0 = piece[j - 1] == piece[j] ? t[j - 1] : 0;
  return {piece[j], t0 + (t[j] - t0) * f};
}

std::vector<Point> flatten(const std::vector<Point>& curve) { return FlatCurve(curve).points; }

Point pointAt(const std::vector<Point>& curve, double at) { return FlatCurve(curve).at(at); }

std::vector<Point> section(const std::vector<Point>& curve, double from, double to) {
  const FlatCurve line(curve);
  std::vector<Point> out;
  if (curve.size() < 4) return curve;
  const auto [k0, t0] = line.parameter(from);
  const auto [k1, t1] = line.parameter(to);
  if (k0 == k1) {
    subPiece(&curve[3 * k0], t0, t1, out, true);
    return out;
  }
  // The rest of piece k0, the whole pieces between and the start of k1 share their joints, so the
  // result again has 3n+1 points.
  subPiece(&curve[3 * k0], t0, 1, out, true);
  for (std::size_t k = k0 + 1; k < k1; ++k) subPiece(&curve[3 * k], 0, 1, out, false);
  subPiece(&curve[3 * k1], 0, t1, out, false);
  return out;
}

}  // namespace geometry
