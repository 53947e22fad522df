#pragma once

// A drawing with straight edges, as the textbook shapes make it: where its edges cross, and how
// close it lets a vertex come to another or to an edge not its own.

#include <vector>

#include "shapes.h"

namespace shapes {

/// The points where two edges without a common end cross.
std::size_t crossings(const std::vector<Position>& positions, const EdgeList& edges);

/// The smallest distance between two vertices, or between a vertex and an edge that does not end
/// there: 0 where vertices meet or an edge runs through a vertex.
double clearance(const std::vector<Position>& positions, const EdgeList& edges);

/// The length of the shortest edge.
double shortestEdge(const std::vector<Position>& positions, const EdgeList& edges);

}  // namespace shapes
