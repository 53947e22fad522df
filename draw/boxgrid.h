#pragma once

// Uniform grids over a drawing, so that what lies near a box is found among the few things filed
// under the squares it covers instead of among all of the drawing's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawinggeometry.h"

namespace geometry {

/// Where the squares of a grid over a box lie. A point beyond the bounds belongs to the square
/// nearest it, so any two boxes that meet share a square wherever they lie.
class Squares {
 public:
  /// Squares over `bounds` for about `items` things, at least `side` points wide.
  Squares(const Box& bounds, std::size_t items, double side);

  std::size_t count() const { return columns * rows; }
  std::size_t of(double x, double y) const { return column(x) * rows + row(y); }
  /// Calls visit(square) for each square that `box` covers.
  template <typename Visit>
  void forEachUnder(const Box& box, Visit visit) const {
    const std::size_t right = column(box.right), top = row(box.top);
    for (std::size_t c = column(box.left); c <= right; ++c) {
      for (std::size_t r = row(box.bottom); r <= top; ++r) visit(c * rows + r);
    }
  }

 private:
  std::size_t column(double x) const;
  std::size_t row(double y) const;

  Box bounds;
  double side = 1;
  std::size_t columns = 1, rows = 1;
};

/// Copies of small things, each filed under every square its box covers: reading a square reads
/// its things in a row, without going elsewhere for them.
template <typename Item>
class SquareLists {
 public:
  SquareLists(const Box& bounds, std::size_t items, double side) : squares(bounds, items, side), lists(squares.count()) {}

  void add(const Item& item, const Box& box) {
    squares.forEachUnder(box, [&](std::size_t square) { lists[square].push_back(item); });
  }
  /// Calls visit(item) for each thing under the squares that `box` covers, once for each of
  /// those squares that it is filed under.
  template <typename Visit>
  void forEachNear(const Box& box, Visit visit) const {
    squares.forEachUnder(box, [&](std::size_t square) {
      for (const Item& item : lists[square]) visit(item);
    });
  }
  /// Calls visit(a, b, square) for each two things filed under one square, once for each square
  /// they share.
  template <typename Visit>
  void forEachPairInASquare(Visit visit) const {
    for (std::size_t square = 0; square < lists.size(); ++square) {
      const std::vector<Item>& list = lists[square];
      for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) visit(list[i], list[j], square);
      }
    }
  }
  const Squares& grid() const { return squares; }

 private:
  Squares squares;
  std::vector<std::vector<Item>> lists;  // by square
};

/// Boxes by number, filed in a grid; a query visits each box near it once.
class BoxGrid {
 public:
  BoxGrid(const Box& bounds, std::size_t boxes, double side) : lists(bounds, boxes, side) {}

  /// Files `box` as the next number, from 0.
  void add(const Box& box);
  const Box& operator[](std::size_t id) const { return boxes[id]; }

  /// Calls visit(id) once for each box filed under a square that `box` covers: every box that
  /// meets `box`, and some near it.
  template <typename Visit>
  void forEachNear(const Box& box, Visit visit) {
    if (++stamp == 0) {
      std::fill(seen.begin(), seen.end(), 0);
      stamp = 1;
    }
    lists.forEachNear(box, [&](std::uint32_t id) {
      if (seen[id] == stamp) return;
      seen[id] = stamp;
      visit(id);
    });
  }

 private:
  SquareLists<std::uint32_t> lists;
  std::vector<Box> boxes;           // by id
  std::vector<std::uint32_t> seen;  // by id, the stamp of the last query that visited it
  std::uint32_t stamp = 0;
};

}  // namespace geometry
