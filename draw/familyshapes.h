#pragma once

// The families of graphs that have a drawing of their own in every textbook: complete graphs and
// cycles, wheels, the Petersen graph, complete bipartite graphs, grids and tori. Each family
// gives its drawing of a size, and Boost.Graph's VF2 isomorphism tells whether a graph is it, and
// which of its vertices goes where.

#include <optional>

#include "shapes.h"

namespace shapes {

/// The drawing of the family that the simple, connected graph of `vertices` vertices and the
/// edges `edges` belongs to, in units of its shortest edge, or none when it belongs to none.
std::optional<Layout> familyLayout(std::size_t vertices, const EdgeList& edges);

/// The corners of a regular polygon of `corners` corners and sides of 1, centred on 0, standing on
/// a side: the way a textbook draws a cycle.
std::vector<Position> regularPolygon(std::size_t corners);

}  // namespace shapes
