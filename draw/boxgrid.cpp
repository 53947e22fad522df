#include "boxgrid.h"

#include <cmath>

namespace geometry {

namespace {

constexpr std::size_t mostAcross = 512;  // squares each way: a quarter of a million at the most

// The square of `at` squares from the start, the first or the last for a point beyond them.
std::size_t clamped(double at, std::size_t squares) {
  if (!(at > 0)) return 0;  // NaN too
  return at >= static_cast<double>(squares - 1) ? squares - 1 : static_cast<std::size_t>(at);
}

}  // namespace

Squares::Squares(const Box& bounds, std::size_t items, double side) : bounds(bounds) {
  const double width = std::max(bounds.right - bounds.left, 1.0), height = std::max(bounds.top - bounds.bottom, 1.0);
  // About as many squares as things, none narrower than `side`.
  const double fitted = std::sqrt(width * height / static_cast<double>(std::max<std::size_t>(items, 1)));
  this->side = std::max({side, fitted, width / mostAcross, height / mostAcross});
  columns = std::min(mostAcross, static_cast<std::size_t>(width / this->side) + 1);
  rows = std::min(mostAcross, static_cast<std::size_t>(height / this->side) + 1);
}

std::size_t Squares::column(double x) const { return clamped(std::floor((x - bounds.left) / side), columns); }

std::size_t Squares::row(double y) const { return clamped(std::floor((y - bounds.bottom) / side), rows); }

void BoxGrid::add(const Box& box) {
  lists.add(static_cast<std::uint32_t>(boxes.size()), box);
  boxes.push_back(box);
  seen.push_back(0);
}

}  // namespace geometry
