#include "tutte.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "familyshapes.h"

namespace shapes {

namespace {

// Solves the square system `matrix` x = `right` by Gaussian elimination with partial pivoting, in
// place: the system is small (shapesAtMost unknowns at most) and, for a connected graph with a
// fixed outer face, regular and diagonally dominant.
void solve(std::vector<std::vector<double>>& matrix, std::vector<Position>& right) {
  const std::size_t size = matrix.size();
  for (std::size_t column = 0; column < size; ++column) {
    std::size_t pivot = column;
    for (std::size_t row = column + 1; row < size; ++row) {
      if (std::fabs(matrix[row][column]) > std::fabs(matrix[pivot][column])) pivot = row;
    }
    std::swap(matrix[column], matrix[pivot]);
    std::swap(right[column], right[pivot]);
    for (std::size_t row = column + 1; row < size; ++row) {
      const double factor = matrix[row][column] / matrix[column][column];
      if (factor == 0) continue;
      for (std::size_t k = column; k < size; ++k) matrix[row][k] -= factor * matrix[column][k];
      right[row].x -= factor * right[column].x;
      right[row].y -= factor * right[column].y;
    }
  }
  for (std::size_t row = size; row-- > 0;) {
    for (std::size_t k = row + 1; k < size; ++k) {
      right[row].x -= matrix[row][k] * right[k].x;
      right[row].y -= matrix[row][k] * right[k].y;
    }
    right[row].x /= matrix[row][row];
    right[row].y /= matrix[row][row];
  }
}

}  // namespace

std::vector<Position> tutteDrawing(std::size_t vertices, const EdgeList& edges, const std::vector<std::size_t>& outer) {
  constexpr std::size_t fixed = static_cast<std::size_t>(-1);
  std::vector<Position> positions(vertices);
  std::vector<std::size_t> unknown(vertices, 0);  // each inner vertex's place among the unknowns
  std::size_t unknowns = 0;
  std::vector<bool> onOuterFace(vertices, false);
  const std::vector<Position> polygon = regularPolygon(outer.size());
  for (std::size_t k = 0; k < outer.size(); ++k) {
    onOuterFace[outer[k]] = true;
    positions[outer[k]] = polygon[k];
  }
  for (std::size_t v = 0; v < vertices; ++v) unknown[v] = onOuterFace[v] ? fixed : unknowns++;
  // For each inner vertex: its degree times itself, less each neighbour, is 0.
  std::vector<std::vector<double>> matrix(unknowns, std::vector<double>(unknowns, 0));
  std::vector<Position> right(unknowns);
  const auto pull = [&](std::size_t from, std::size_t to) {
    if (unknown[from] == fixed) return;
    matrix[unknown[from]][unknown[from]] += 1;
    if (unknown[to] == fixed) {
      right[unknown[from]].x += positions[to].x;
      right[unknown[from]].y += positions[to].y;
    } else {
      matrix[unknown[from]][unknown[to]] -= 1;
    }
  };
  for (const auto& [u, v] : edges) {
    pull(u, v);
    pull(v, u);
  }
  solve(matrix, right);
  for (std::size_t v = 0; v < vertices; ++v) {
    if (unknown[v] != fixed) positions[v] = right[unknown[v]];
  }
  return positions;
}

}  // namespace shapes
