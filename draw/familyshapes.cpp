#include "familyshapes.h"

#include <algorithm>
#include <cmath>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/vf2_sub_graph_iso.hpp>

namespace shapes {

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;

// A family's drawing of one size: its graph, and where its vertices go.
struct Model {
  std::string name;
  EdgeList edges;
  std::vector<Position> positions;
};

Model polygonModel(std::size_t corners, bool complete) {
  Model model{"circle", {}, regularPolygon(corners)};
  for (std::size_t u = 0; u < corners; ++u) {
    if (!complete) model.edges.emplace_back(u, (u + 1) % corners);
    for (std::size_t v = u + 1; complete && v < corners; ++v) model.edges.emplace_back(u, v);
  }
  return model;
}

Model wheelModel(std::size_t rim) {
  Model model = polygonModel(rim, false);
  model.name = "wheel";
  model.positions.push_back({0, 0});
  for (std::size_t u = 0; u < rim; ++u) model.edges.emplace_back(u, rim);
  return model;
}

// The Petersen graph: the outer five a pentagon, the inner five a pentagram, each joined to the
// outer one beside it.
Model petersenModel() {
  Model model = polygonModel(5, false);
  model.name = "pentagon and pentagram";
  const std::vector<Position> outer = model.positions;
  for (std::size_t u = 0; u < 5; ++u) {
    model.positions.push_back({outer[u].x * 0.5, outer[u].y * 0.5});
    model.edges.emplace_back(u, 5 + u);
    model.edges.emplace_back(5 + u, 5 + (u + 2) % 5);
  }
  return model;
}

// The `top` vertices in a row above the `bottom` others, every one joined to every one below.
Model twoRowsModel(std::size_t top, std::size_t bottom) {
  Model model{"two rows", {}, {}};
  const auto row = [&](std::size_t count, double y) {
    for (std::size_t k = 0; k < count; ++k) model.positions.push_back({static_cast<double>(k) - (count - 1) / 2.0, y});
  };
  row(top, 1.5);
  row(bottom, 0);
  for (std::size_t u = 0; u < top; ++u) {
    for (std::size_t v = 0; v < bottom; ++v) model.edges.emplace_back(u, top + v);
  }
  return model;
}

// `rows` rows of `columns` vertices, each joined to the next in its row and in its column; on a
// torus the last to the first too.
Model gridModel(std::size_t rows, std::size_t columns, bool torus) {
  Model model{torus ? "grid (torus)" : "grid", {}, {}};
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < columns; ++column) {
      const std::size_t at = row * columns + column;
      model.positions.push_back({static_cast<double>(column), -static_cast<double>(row)});
      if (torus || column + 1 < columns) model.edges.emplace_back(at, row * columns + (column + 1) % columns);
      if (torus || row + 1 < rows) model.edges.emplace_back(at, ((row + 1) % rows) * columns + column);
    }
  }
  return model;
}

// The families' drawings of `vertices` vertices and `edges` edges, the likelier first.
std::vector<Model> modelsOfSize(std::size_t vertices, std::size_t edges) {
  std::vector<Model> models;
  if (edges == vertices * (vertices - 1) / 2) models.push_back(polygonModel(vertices, true));
  if (edges == vertices) models.push_back(polygonModel(vertices, false));
  if (vertices >= 5 && edges == 2 * (vertices - 1)) models.push_back(wheelModel(vertices - 1));
  if (vertices == 10 && edges == 15) models.push_back(petersenModel());
  for (std::size_t rows = 1; rows * rows <= vertices; ++rows) {
    if (vertices % rows != 0) continue;
    const std::size_t columns = vertices / rows;
    if (2 * vertices - rows - columns == edges) models.push_back(gridModel(rows, columns, false));
    if (rows >= 3 && 2 * vertices == edges) models.push_back(gridModel(rows, columns, true));
  }
  // After the grids: a path of three is a star of two too, and better drawn as a row.
  for (std::size_t top = 1; 2 * top <= vertices; ++top) {
    if (top * (vertices - top) == edges) models.push_back(twoRowsModel(top, vertices - top));
  }
  return models;
}

Graph graphOf(std::size_t vertices, const EdgeList& edges) {
  Graph graph(vertices);
  for (const auto& [u, v] : edges) boost::add_edge(u, v, graph);
  return graph;
}

std::vector<std::size_t> degrees(std::size_t vertices, const EdgeList& edges) {
  std::vector<std::size_t> degree(vertices, 0);
  for (const auto& [u, v] : edges) {
    ++degree[u];
    ++degree[v];
  }
  std::sort(degree.begin(), degree.end());
  return degree;
}

// The model's positions given to the graph's vertices, when the graph is the model's graph.
std::optional<std::vector<Position>> matched(const Model& model, const Graph& graph) {
  const Graph modelGraph = graphOf(model.positions.size(), model.edges);
  std::vector<Position> positions(model.positions.size());
  const auto keepFirst = [&](const auto& modelToGraph, const auto&) {
    for (std::size_t u = 0; u < positions.size(); ++u) positions[boost::get(modelToGraph, u)] = model.positions[u];
    return false;  // the first is enough
  };
  if (!boost::vf2_graph_iso(modelGraph, graph, keepFirst)) return std::nullopt;
  return positions;
}

}  // namespace

std::vector<Position> regularPolygon(std::size_t corners) {
  constexpr double pi = 3.14159265358979323846;
  const double radius = 0.5 / std::sin(pi / static_cast<double>(corners));
  // The first corner at the top, or, with an even number of them, the top a side too.
  const double first = pi / 2 + (corners % 2 == 0 ? pi / static_cast<double>(corners) : 0);
  std::vector<Position> positions;
  for (std::size_t k = 0; k < corners; ++k) {
    const double angle = first + 2 * pi * static_cast<double>(k) / static_cast<double>(corners);
    positions.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  return positions;
}

std::optional<Layout> familyLayout(std::size_t vertices, const EdgeList& edges) {
  if (vertices < 3) return std::nullopt;
  const std::vector<std::size_t> degree = degrees(vertices, edges);
  const Graph graph = graphOf(vertices, edges);
  for (const Model& model : modelsOfSize(vertices, edges.size())) {
    if (degrees(vertices, model.edges) != degree) continue;
    if (std::optional<std::vector<Position>> positions = matched(model, graph)) {
      return Layout{model.name, std::move(*positions), false};
    }
  }
  return std::nullopt;
}

}  // namespace shapes
