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

void TraceRecorder::forgetReading() {
  trace->linesRead.clear();
  trace->nameSplit.reset();
}

namespace {

// The characters of a word that a user means as one: letters, digits, the full stop, the
// underscore, and the bytes of UTF-8 beyond ASCII.
bool inWord(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '.' ||
         byte == '_' || byte >= 0x80;
}

}  // namespace

// The word runs from the word characters at the end of the token before the first cut through
// the tokens that each cut joins to it, into the word characters at the start of the last one.
void TraceRecorder::recordNameSplit(const TokenStore& tokens, unsigned count, std::size_t line) {
  const std::vector<unsigned>& cuts = tokens.cutsInWords();
  SearchTrace::NameSplit split;
  split.line = line;
  const std::string_view first = tokens[cuts[0]];
  std::size_t begin = first.size();
  while (begin > 0 && inWord(first[begin - 1])) --begin;
  split.word.assign(first.substr(begin));
  split.names.emplace_back(first);
  std::size_t nextCut = 1;
  for (unsigned k = cuts[0] + 1; k < count; ++k) {
    const std::string_view token = tokens[k];
    std::size_t end = 0;
    while (end < token.size() && inWord(token[end])) ++end;
    split.word.append(token.substr(0, end));
    split.names.emplace_back(token);
    const bool cutAfter = nextCut < cuts.size() && cuts[nextCut] == k;
    if (cutAfter) ++nextCut;
    if (end < token.size() || !cutAfter) break;
  }
  trace->nameSplit = std::move(split);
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
  std::optional<SearchTrace::NameSplit> nameSplit = std::move(trace->nameSplit);
  *trace = SearchTrace();
  trace->linesRead = std::move(linesRead);
  trace->nameSplit = std::move(nameSplit);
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
