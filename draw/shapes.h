#pragma once

// Textbook shapes: where a graph's structure says how a teacher would draw it, the positions of its
// vertices, found from the structure alone. A planar graph is drawn without crossings, from a planar
// embedding; complete graphs and cycles are regular polygons, a wheel its rim around the hub, grids
// and tori grids, a complete bipartite graph two rows, the Petersen graph a pentagon around a
// pentagram. The simple graph beneath a multigraph gives the shape: loops and repeated edges are
// left out of it.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace shapes {

/// The most vertices, and the most edges, of a graph that is given textbook shapes: the matching
/// and the planar drawing take time that grows faster than the graph, and a Tutte drawing of more
/// vertices crowds its inner ones together.
constexpr std::size_t shapesAtMost = 60;
constexpr std::size_t shapeEdgesAtMost = 120;

struct Position {
  double x = 0, y = 0;
};

/// A drawing that puts the vertices where its shape wants them, with straight edges between.
struct Layout {
  std::string name;                 ///< what the SVG calls it: "planar (Tutte)", "circle", "grid"
  std::vector<Position> positions;  ///< by vertex, in units of the shortest edge
  bool ownCrossings = false;        ///< whether its crossings are the shape's own, which a reader expects of it
  bool textbook = true;             ///< false for a drawing that only avoids crossings, and looks like no textbook's
};

using EdgeList = std::vector<std::pair<std::size_t, std::size_t>>;

/// The textbook drawings of the graph of `vertices` vertices and the edges `edges`, the one a
/// reader expects most first: none for a graph of no such shape, one larger than shapesAtMost, or
/// one in more than one piece. Of a planar graph, only drawings without crossings; a graph that is
/// not planar has its family's drawing, whose crossings are its own.
std::vector<Layout> textbookLayouts(std::size_t vertices, const EdgeList& edges);

}  // namespace shapes
