#include "shapes.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

#include "familyshapes.h"
#include "planarshape.h"
#include "straightlines.h"

namespace shapes {

namespace {

// How near a vertex may come to another or to an edge not its own, as a share of the shortest
// edge: the room that a vertex and a number beside an edge take.
constexpr double leastClearance = 0.6;
constexpr double bentRoom = 1.3;

// The simple graph beneath: each pair of vertices joined once, no loops.
EdgeList simpleEdges(const EdgeList& edges) {
  std::set<std::pair<std::size_t, std::size_t>> pairs;
  for (const auto& [u, v] : edges) {
    if (u != v) pairs.emplace(std::min(u, v), std::max(u, v));
  }
  return EdgeList(pairs.begin(), pairs.end());
}

bool connected(std::size_t vertices, const EdgeList& edges) {
  std::vector<std::size_t> parent(vertices);
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&](std::size_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  std::size_t pieces = vertices;
  for (const auto& [u, v] : edges) {
    const std::size_t a = root(u), b = root(v);
    if (a == b) continue;
    parent[a] = b;
    --pieces;
  }
  return pieces == 1;
}

// The layout scaled so that its shortest edge is 1 and no vertex comes nearer than
// leastClearance to another or to an edge, where its shape allows that at all, and centred on 0.
void normalise(Layout& layout, const EdgeList& edges) {
  const double shortest = shortestEdge(layout.positions, edges);
  const double room = clearance(layout.positions, edges);
  double scale = 1 / shortest;
  if (room > 0) scale = std::max(scale, leastClearance / room);
  // Edges that pass over vertices, as a torus's wrapping ones do, are drawn bent round them, and
  // need the room between the rows.
  if (room == 0) scale *= bentRoom;
  Position low = layout.positions.front(), high = low;
  for (const Position& p : layout.positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  for (Position& p : layout.positions) {
    p = {(p.x - (low.x + high.x) / 2) * scale, (p.y - (low.y + high.y) / 2) * scale};
  }
}

}  // namespace

std::vector<Layout> textbookLayouts(std::size_t vertices, const EdgeList& edges) {
  const EdgeList simple = simpleEdges(edges);
  if (vertices < 3 || vertices > shapesAtMost || simple.size() > shapeEdgesAtMost || !connected(vertices, simple)) return {};
  const bool planar = isPlanar(vertices, simple);
  std::vector<Layout> layouts;
  if (std::optional<Layout> family = familyLayout(vertices, simple)) {
    family->ownCrossings = !planar;
    if (!planar || crossings(family->positions, simple) == 0) layouts.push_back(std::move(*family));
  }
  if (planar) {
    if (std::optional<Layout> drawn = planarLayout(vertices, simple)) layouts.push_back(std::move(*drawn));
  }
  for (Layout& layout : layouts) normalise(layout, simple);
  return layouts;
}

}  // namespace shapes
