#include "planarshape.h"

#include <algorithm>
#include <set>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boyer_myrvold_planar_test.hpp>
#include <boost/graph/make_biconnected_planar.hpp>
#include <boost/graph/make_maximal_planar.hpp>
#include <boost/graph/planar_face_traversal.hpp>

#include "straightlines.h"
#include "tutte.h"

namespace shapes {

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::property<boost::vertex_index_t, int>,
                                    boost::property<boost::edge_index_t, std::size_t>>;
using Embedding = std::vector<std::vector<boost::graph_traits<Graph>::edge_descriptor>>;
using Face = std::vector<std::size_t>;

// How near, in units of the outer face's sides, Tutte's drawing of the graph itself may bring a
// vertex to another or to an edge: nearer, and the drawing with the faces cut into triangles is taken.
constexpr double tutteClearance = 0.1;

// The edges' indices, which the planar algorithms read, renumbered after edges were added.
void indexEdges(Graph& graph) {
  std::size_t index = 0;
  for (auto [edge, end] = boost::edges(graph); edge != end; ++edge) boost::put(boost::edge_index, graph, *edge, index++);
}

Graph graphOf(std::size_t vertices, const EdgeList& edges) {
  Graph graph(vertices);
  for (const auto& [u, v] : edges) boost::add_edge(u, v, graph);
  indexEdges(graph);
  return graph;
}

bool embed(const Graph& graph, Embedding& embedding) {
  embedding.assign(boost::num_vertices(graph), {});
  return boost::boyer_myrvold_planarity_test(boost::boyer_myrvold_params::graph = graph,
                                             boost::boyer_myrvold_params::embedding = &embedding[0]);
}

struct FaceCollector : public boost::planar_face_traversal_visitor {
  std::vector<Face>* faces = nullptr;
  void begin_face() { faces->emplace_back(); }
  template <typename Vertex>
  void next_vertex(Vertex vertex) {
    faces->back().push_back(vertex);
  }
};

// The longest face of the embedding that passes each of its vertices once; empty when none does.
Face longestSimpleFace(const Graph& graph, Embedding& embedding) {
  std::vector<Face> faces;
  FaceCollector collector;
  collector.faces = &faces;
  boost::planar_face_traversal(graph, &embedding[0], collector);
  Face longest;
  for (const Face& face : faces) {
    if (face.size() <= longest.size()) continue;
    if (std::set<std::size_t>(face.begin(), face.end()).size() == face.size()) longest = face;
  }
  return longest;
}

EdgeList edgeListOf(const Graph& graph, std::size_t below) {
  std::set<std::pair<std::size_t, std::size_t>> kept;
  for (auto [edge, end] = boost::edges(graph); edge != end; ++edge) {
    const std::size_t u = boost::source(*edge, graph), v = boost::target(*edge, graph);
    if (u != v && u < below && v < below) kept.emplace(std::min(u, v), std::max(u, v));
  }
  return EdgeList(kept.begin(), kept.end());
}

// The graph made biconnected, then given a vertex in its longest face joined to every vertex of
// it, then cut into triangles: without that vertex, a disc cut into triangles whose rim is the
// new vertex's neighbours in turn. Tutte's drawing of that, the rim on a polygon, has no crossings.
std::optional<std::vector<Position>> triangulatedDrawing(std::size_t vertices, const EdgeList& edges) {
  Graph graph = graphOf(vertices, edges);
  Embedding embedding;
  if (!embed(graph, embedding)) return std::nullopt;
  boost::make_biconnected_planar(graph, &embedding[0]);
  indexEdges(graph);
  if (!embed(graph, embedding)) return std::nullopt;
  const Face outer = longestSimpleFace(graph, embedding);
  const std::size_t apex = boost::add_vertex(graph);
  for (const std::size_t v : outer) boost::add_edge(apex, v, graph);
  indexEdges(graph);
  if (!embed(graph, embedding)) return std::nullopt;
  boost::make_maximal_planar(graph, &embedding[0]);
  indexEdges(graph);
  if (!embed(graph, embedding)) return std::nullopt;
  Face rim;
  for (const auto& edge : embedding[apex]) {
    const std::size_t u = boost::source(edge, graph), v = boost::target(edge, graph);
    const std::size_t other = u == apex ? v : u;
    if (std::find(rim.begin(), rim.end(), other) == rim.end()) rim.push_back(other);
  }
  if (rim.size() < 3) return std::nullopt;
  return tutteDrawing(vertices, edgeListOf(graph, vertices), rim);
}

}  // namespace

bool isPlanar(std::size_t vertices, const EdgeList& edges) {
  Embedding embedding;
  return embed(graphOf(vertices, edges), embedding);
}

std::optional<Layout> planarLayout(std::size_t vertices, const EdgeList& edges) {
  if (vertices < 3) return std::nullopt;
  const Graph graph = graphOf(vertices, edges);
  Embedding embedding;
  if (!embed(graph, embedding)) return std::nullopt;
  const Face outer = longestSimpleFace(graph, embedding);
  if (outer.size() >= 3) {
    std::vector<Position> positions = tutteDrawing(vertices, edges, outer);
    if (crossings(positions, edges) == 0 && clearance(positions, edges) >= tutteClearance) {
      return Layout{"planar (Tutte)", std::move(positions), false};
    }
  }
  std::optional<std::vector<Position>> positions = triangulatedDrawing(vertices, edges);
  if (!positions || crossings(*positions, edges) != 0 || clearance(*positions, edges) <= 0) return std::nullopt;
  return Layout{"planar (Tutte, triangulated)", std::move(*positions), false, false};
}

}  // namespace shapes
