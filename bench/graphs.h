#pragma once

// Graph files of the families that the benchmarks and bench/scale.sh measure, generated on
// demand so that no large file is ever checked in. Every family is Eulerian and connected, so
// the program runs all its steps: reading, repair and verification, and the whole search.

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace graphs {

/// The neighbour lists of a graph, one per vertex in file order, by vertex number.
struct AdjacencyLists {
  std::vector<std::vector<std::uint32_t>> neighbors;
  std::size_t edgeCount = 0;

  void addEdge(std::uint32_t u, std::uint32_t v) {
    neighbors[u].push_back(v);
    neighbors[v].push_back(u);
    ++edgeCount;
  }
};

/// The name of vertex `number` in a generated file.
inline std::string vertexName(std::uint32_t number) { return "v" + std::to_string(number); }

/// A cycle through `edges` vertices, each line naming its predecessor, then its successor.
inline AdjacencyLists cycle(std::size_t edges) {
  AdjacencyLists graph;
  const auto count = static_cast<std::uint32_t>(edges);
  graph.neighbors.resize(count);
  for (std::uint32_t v = 0; v < count; ++v) {
    graph.neighbors[v] = {(v + count - 1) % count, (v + 1) % count};
  }
  graph.edgeCount = edges;
  return graph;
}

/// The same cycle with every edge listed at one end only: the repair adds every reverse entry.
inline AdjacencyLists oneWayCycle(std::size_t edges) {
  AdjacencyLists graph;
  const auto count = static_cast<std::uint32_t>(edges);
  graph.neighbors.resize(count);
  for (std::uint32_t v = 0; v < count; ++v) graph.neighbors[v] = {(v + 1) % count};
  graph.edgeCount = edges;
  return graph;
}

/// A hub, vertex 0, shared by edges / 3 triangles (hub, first corner, second corner). The hub's
/// line lists every first corner before every second corner, so the walk, which comes back to the
/// hub through a first corner, takes entries out of the middle of the hub's list, and the repair
/// looks the hub's list through once for every corner.
inline AdjacencyLists hub(std::size_t edges) {
  AdjacencyLists graph;
  const auto triangles = static_cast<std::uint32_t>(edges / 3);
  graph.neighbors.resize(1 + 2 * static_cast<std::size_t>(triangles));
  for (std::uint32_t t = 0; t < triangles; ++t) graph.neighbors[0].push_back(1 + t);
  for (std::uint32_t t = 0; t < triangles; ++t) graph.neighbors[0].push_back(1 + triangles + t);
  for (std::uint32_t t = 0; t < triangles; ++t) {
    graph.neighbors[1 + t] = {0, 1 + triangles + t};
    graph.neighbors[1 + triangles + t] = {0, 1 + t};
  }
  graph.edgeCount = 3 * static_cast<std::size_t>(triangles);
  return graph;
}

/// A random connected Eulerian multigraph on edges / 5 vertices: a cycle through all of them in
/// random order, then random closed walks of at most 64 edges until `edges` edges are there.
/// Loops are left out; parallel edges may occur.
inline AdjacencyLists randomEulerian(std::size_t edges, std::uint32_t seed = 2024) {
  AdjacencyLists graph;
  const auto count = static_cast<std::uint32_t>(edges / 5 < 3 ? 3 : edges / 5);
  graph.neighbors.resize(count);
  std::mt19937 random(seed);
  std::vector<std::uint32_t> order(count);
  for (std::uint32_t v = 0; v < count; ++v) order[v] = v;
  std::shuffle(order.begin(), order.end(), random);
  for (std::uint32_t k = 0; k < count; ++k) graph.addEdge(order[k], order[(k + 1) % count]);
  std::uniform_int_distribution<std::uint32_t> anyVertex(0, count - 1);
  while (graph.edgeCount < edges) {
    // A closed walk of `length` edges (at least 3, so that it closes without a loop).
    const std::size_t left = edges - graph.edgeCount;
    std::size_t length = 3 + random() % 62;
    if (length > left) length = left < 3 ? 3 : left;
    const std::uint32_t start = anyVertex(random);
    std::uint32_t current = start;
    for (std::size_t step = 1; step < length; ++step) {
      std::uint32_t next = anyVertex(random);
      while (next == current || (step == length - 1 && next == start)) next = anyVertex(random);
      graph.addEdge(current, next);
      current = next;
    }
    graph.addEdge(current, start);
  }
  return graph;
}

/// A torus of `rows` x `columns` vertices (both at least 3), each joined to the vertices above,
/// below, to the left and to the right of it: every degree is 4, and the walks go round rows and
/// columns, so the search needs many stitches.
inline AdjacencyLists torus(std::uint32_t rows, std::uint32_t columns) {
  if (rows < 3 || columns < 3) throw std::invalid_argument("a torus needs at least 3 rows and 3 columns");
  AdjacencyLists graph;
  graph.neighbors.resize(static_cast<std::size_t>(rows) * columns);
  const auto at = [columns](std::uint32_t row, std::uint32_t column) { return row * columns + column; };
  for (std::uint32_t row = 0; row < rows; ++row) {
    for (std::uint32_t column = 0; column < columns; ++column) {
      graph.neighbors[at(row, column)] = {at((row + rows - 1) % rows, column), at((row + 1) % rows, column),
                                          at(row, (column + columns - 1) % columns),
                                          at(row, (column + 1) % columns)};
    }
  }
  graph.edgeCount = 2 * static_cast<std::size_t>(rows) * columns;
  return graph;
}

/// The columns of the torus family. The search makes one stitch per column but the first, and
/// each stitch prints the whole circuit so far: about 17 output lines per edge with 16 columns.
constexpr std::uint32_t torusColumns = 16;

/// A torus of `torusColumns` columns and as many rows as make about `edges` edges.
inline AdjacencyLists torusOf(std::size_t edges, std::uint32_t columns = torusColumns) {
  const std::size_t rows = edges / (2 * static_cast<std::size_t>(columns));
  return torus(static_cast<std::uint32_t>(rows < 3 ? 3 : rows), columns);
}

/// The graph file of `graph`: the vertex count, then one line "name : neighbours" per vertex,
/// vertex v named names[v], or vertexName(v) when no names are given.
inline std::string fileText(const AdjacencyLists& graph, const std::vector<std::string>& names = {}) {
  const auto nameOf = [&names](std::uint32_t v) { return names.empty() ? vertexName(v) : names[v]; };
  std::string text = std::to_string(graph.neighbors.size()) + "\n";
  for (std::uint32_t v = 0; v < graph.neighbors.size(); ++v) {
    text += nameOf(v);
    text += " :";
    for (std::uint32_t neighbor : graph.neighbors[v]) {
      text += ' ';
      text += nameOf(neighbor);
    }
    text += '\n';
  }
  return text;
}

/// 2^bits names of 8 * (bits + 2) bytes, equal in their first fifteen, built against a hash that
/// mixes in each word w of eight bytes as h = g((h ^ w) * M), g(y) = y ^ (y >> 31), for any odd M
/// and any key. Flipping the top bit of h ^ w flips the top bit of the product and so exactly
/// bits 63 and 32 of h; the next word flips them back. Word k (from 1 to bits) carries the top
/// bit of choice k and undoes choice k - 1; the last word undoes the last choice. So every
/// name leaves h as the first does, whatever the key. The bytes are '_' and '_' with its top or
/// low bit flipped, none of which ends a name.
inline std::vector<std::string> namesMeetingUnderXorMultiply(unsigned bits) {
  const std::size_t words = bits + 2;
  std::vector<std::string> names;
  for (std::uint64_t choices = 0; choices < (std::uint64_t{1} << bits); ++choices) {
    std::string name(8 * words, '_');
    for (unsigned k = 0; k < bits; ++k) {
      if ((choices >> k & 1) == 0) continue;
      name[8 * (k + 1) + 7] ^= '\x80';  // bit 63 of word k + 1
      name[8 * (k + 2) + 7] ^= '\x80';  // bits 63 and 32 of the next word
      name[8 * (k + 2) + 4] ^= '\x01';
    }
    names.push_back(std::move(name));
  }
  return names;
}

/// `count` ordinary names of `length` bytes each: the vertex's number, padded.
inline std::vector<std::string> namesOfLength(std::size_t count, std::size_t length) {
  std::vector<std::string> names;
  for (std::uint32_t v = 0; v < count; ++v) {
    std::string name = vertexName(v);
    name.resize(length, '_');
    names.push_back(std::move(name));
  }
  return names;
}

/// The families by name, as bench/scale.sh and the benchmarks call them.
inline AdjacencyLists family(const std::string& name, std::size_t edges) {
  if (name == "cycle") return cycle(edges);
  if (name == "oneway") return oneWayCycle(edges);
  if (name == "hub") return hub(edges);
  if (name == "random") return randomEulerian(edges);
  if (name == "torus") return torusOf(edges);
  throw std::invalid_argument("unknown graph family: " + name);
}

}  // namespace graphs
