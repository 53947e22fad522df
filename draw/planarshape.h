#pragma once

// A planar graph drawn without crossings: Boost.Graph's Boyer-Myrvold test gives a planar
// embedding, and Tutte's barycentric method places the vertices, the outer face on a regular
// polygon and every other vertex at the centre of its neighbours.

#include <optional>

#include "shapes.h"

namespace shapes {

/// Whether the simple graph of `vertices` vertices and the edges `edges` is planar.
bool isPlanar(std::size_t vertices, const EdgeList& edges);

/// A drawing without crossings of the simple, connected, planar graph of `vertices` vertices and
/// the edges `edges`, its longest face outside: Tutte's drawing of the graph itself where that
/// keeps its vertices apart and off each other's edges, as it does for a graph that only three
/// vertices taken out part; otherwise that of the graph with its faces cut into triangles, whose
/// added edges are not drawn, and which is no textbook's. None when neither keeps them apart.
std::optional<Layout> planarLayout(std::size_t vertices, const EdgeList& edges);

}  // namespace shapes
