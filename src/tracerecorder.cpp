#include "tracerecorder.h"

#include <utility>

// The position in the vertices of each id of the graph's names, SearchTrace::noVertex for a name
// that is no vertex.
std::vector<std::size_t> TraceRecorder::positionsOfIds() const {
  std::vector<std::size_t> positions(graph.names().size(), SearchTrace::noVertex);
  for (std::size_t position = 0; position < vertices.size(); ++position) positions[vertices.idAt(position)] = position;
  return positions;
}

// By id: recordGraph() turns them into positions once the vertices are complete.
void TraceRecorder::recordLine(std::string_view vertex, VertexId id, std::size_t lines) {
  SearchTrace::LineRead& read = trace->linesRead.emplace_back();
  read.vertex = VertexName(vertex);
  read.position = id;
  lists.forEachNeighbor(id, [&](VertexId neighbor) { read.neighbors.push_back(neighbor); });
  read.linesAfter = lines;
}

// The repair's additions are told from the file's names by the lengths of the lists before.
void TraceRecorder::recordListedDegrees() {
  listedDegrees.clear();
  for (std::size_t position = 0; position < vertices.size(); ++position) {
    listedDegrees.push_back(lists.degree(vertices.idAt(position)));
  }
}

void TraceRecorder::recordGraph(std::int32_t edgeCount) {
  std::vector<SearchTrace::LineRead> linesRead = std::move(trace->linesRead);
  *trace = SearchTrace();
  trace->linesRead = std::move(linesRead);
  const std::vector<std::size_t> positions = positionsOfIds();
  for (SearchTrace::LineRead& read : trace->linesRead) {
    read.position = positions[read.position];
    for (std::size_t& neighbor : read.neighbors) neighbor = positions[neighbor];
  }
  trace->vertices.resize(vertices.size());
  for (std::size_t position = 0; position < vertices.size(); ++position) {
    SearchTrace::Vertex& vertex = trace->vertices[position];
    vertex.name = vertices[position];
    graph.forEachNeighbor(vertices.idAt(position), [&](VertexId neighbor) { vertex.neighbors.push_back(positions[neighbor]); });
    vertex.addedByRepair = vertex.neighbors.size() - listedDegrees[position];
  }
  trace->edgeCount = edgeCount;
}

// By id while the search runs: recordEnd() turns them into positions.
void TraceRecorder::recordWalk(const Walk& walk, bool closed, std::size_t position, std::size_t lines) {
  SearchTrace::Walk& traced = trace->walks.emplace_back();
  traced.vertices.assign(walk.begin(), walk.end());
  traced.closed = closed;
  traced.stitchPosition = position;
  traced.linesAtStart = lines;
}

void TraceRecorder::recordEnd(SearchTrace::Outcome outcome, std::int32_t edgesLeft, const Walk& solution) {
  trace->outcome = outcome;
  trace->edgesLeft = edgesLeft;
  const std::vector<std::size_t> positions = positionsOfIds();
  for (SearchTrace::Walk& walk : trace->walks) {
    for (std::size_t& vertex : walk.vertices) vertex = positions[vertex];
  }
  trace->circuit.clear();
  for (const VertexId id : solution) trace->circuit.push_back(positions[id]);
}
