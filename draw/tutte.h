#pragma once

// Tutte's barycentric drawing: the vertices of the outer face fixed on a regular polygon, every
// other vertex at the centre of its neighbours, found by solving the linear equations that say so.

#include <vector>

#include "shapes.h"

namespace shapes {

/// The positions of the `vertices` vertices of a connected graph with the edges `edges`, the
/// vertices of `outer` on a regular polygon of sides of 1, in that order round it.
std::vector<Position> tutteDrawing(std::size_t vertices, const EdgeList& edges, const std::vector<std::size_t>& outer);

}  // namespace shapes
