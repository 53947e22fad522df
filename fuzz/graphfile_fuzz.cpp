// Any bytes as a graph file: reading, verification and the search, with the properties that must
// hold whatever the file held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "eulersolver.h"

namespace {

using Lists = std::map<VertexName, std::vector<VertexName>>;

void require(bool holds) {
  if (!holds) std::abort();
}

// Takes the first occurrence of `name` out of `list`; false when it is not there.
bool takeOut(std::vector<VertexName>& list, const VertexName& name) {
  const auto found = std::find(list.begin(), list.end(), name);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

// The names in the list of `name`; empty when it is unknown.
std::vector<VertexName> namesIn(const WalkableGraph& map, const VertexName& name) {
  std::vector<VertexName> names;
  VertexId id = 0;
  if (map.names().find(name, id)) map.forEachNeighbor(id, [&](VertexId neighbor) { names.emplace_back(map.names().nameOf(neighbor)); });
  return names;
}

// Whether every edge stands on both of its lists equally often (a loop an even number of times),
// so that the edges of the graph are well defined.
bool balanced(const Lists& lists) {
  for (const auto& [vertex, neighbors] : lists) {
    for (const VertexName& neighbor : neighbors) {
      const auto here = std::count(neighbors.begin(), neighbors.end(), neighbor);
      if (neighbor == vertex) {
        if (here % 2 != 0) return false;
        continue;
      }
      const auto other = lists.find(neighbor);
      if (other == lists.end() || std::count(other->second.begin(), other->second.end(), vertex) != here) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream graphFile(std::string(reinterpret_cast<const char*>(data), size));
  // The narration is put together in full, and its lines dropped.
  Narration narrated(NarrationSink::nothing());
  EulerSolver solver(narrated);
  solver.readGraph(graphFile);

  const std::set<VertexName> distinct(solver.Vertices.begin(), solver.Vertices.end());
  require(distinct.size() == solver.Vertices.size());
  require(distinct.count("") == 0 && distinct.count(":") == 0);
  require(solver.vertexCount == static_cast<std::int32_t>(solver.Vertices.size()));

  // Every name in a list is in Vertices, so these are all the lists that the search can reach.
  Lists verified;
  std::size_t entries = 0;
  for (const std::string_view name : solver.Vertices) {
    const VertexName vertex(name);
    verified[vertex] = namesIn(solver.AdjacencyInfo, vertex);
    entries += verified[vertex].size();
    for (const VertexName& neighbor : verified[vertex]) require(distinct.count(neighbor) == 1);
  }
  const std::int32_t edgesBefore = solver.edgeCount;
  require(edgesBefore >= 0 && static_cast<std::size_t>(edgesBefore) <= entries / 2);
  const std::vector<VertexName> verticesBefore(solver.Vertices.begin(), solver.Vertices.end());

  Circuit circuit;
  const bool found = solver.findEulerCircuit(circuit);
  require(solver.Vertices == verticesBefore);
  require(solver.vertexCount == static_cast<std::int32_t>(verticesBefore.size()));

  // The search only takes names out of lists.
  for (const std::string_view name : solver.Vertices) {
    const VertexName vertex(name);
    std::vector<VertexName> before = verified[vertex];
    for (const VertexName& left : namesIn(solver.AdjacencyInfo, vertex)) require(takeOut(before, left));
  }
  if (!found) return 0;

  require(solver.edgeCount == 0);
  require(!circuit.empty() && circuit.front() == solver.Vertices[0] && circuit.back() == circuit.front());
  require(circuit.size() == static_cast<std::size_t>(edgesBefore) + 1);
  // Each step walks an edge of the verified graph, taken out of both of its lists as it is used.
  Lists unused = verified;
  for (std::size_t step = 0; step + 1 < circuit.size(); ++step) {
    const VertexName& from = circuit[step];
    const VertexName& to = circuit[step + 1];
    const bool here = takeOut(unused[from], to);
    const bool there = takeOut(unused[to], from);
    require(here || there);
  }
  if (balanced(verified)) {
    for (const auto& [vertex, neighbors] : unused) require(neighbors.empty());
  }
  return 0;
}
