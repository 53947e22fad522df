#include "eulersolver.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>
#include <utility>

#include "tokenizer.h"

namespace {

constexpr unsigned maximumTokensPerLine = 500;
constexpr std::size_t hugeLine = 1 << 20;
const char* const searchStars = "************************************************";
const char* const reportStars = "*****************************************************";
const VertexName noName;  // the vertex of a line without tokens

bool isWhiteSpace(int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
// The colon after a line's vertex is no name.
bool isColon(const std::string& token) { return token.size() == 1 && token[0] == ':'; }

// Reads an optionally signed decimal number after any white space. Leaves `value` as it was and
// returns false when there is none or it does not fit 32 bits. Meeting the end of the file marks
// the stream as ended, as a formatted read would.
bool readVertexCount(std::istream& in, std::int32_t& value) {
  using Traits = std::istream::traits_type;
  int c = in.peek();
  while (c != Traits::eof() && isWhiteSpace(c)) {
    in.get();
    c = in.peek();
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    in.get();
    c = in.peek();
  }
  if (c == Traits::eof() || !isDigit(c)) return false;
  std::int64_t magnitude = 0;
  bool fits = true;
  while (c != Traits::eof() && isDigit(c)) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648LL) {
      fits = false;
      magnitude = 0;
    }
    in.get();
    c = in.peek();
  }
  if (!fits || (!negative && magnitude > 2147483647LL)) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// Reads one line without its line end; a carriage return directly before the line feed belongs to
// the line end.
void readLine(std::istream& in, std::string& line) {
  std::getline(in, line);
  if (!in.eof() && !line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace

EulerSolver::EulerSolver(std::ostream& narration)
    : out(narration), tokenArray(maximumTokensPerLine), tokenIds(maximumTokensPerLine), tokenHashes(maximumTokensPerLine) {}

bool EulerSolver::solveGraphFile(const std::string& fileName, Circuit& circuit) {
  if (!readGraphFile(fileName)) {
    out << lineBreak << "Error! Could not open the file:" << fileName << lineBreak;
    return false;
  }
  return findEulerCircuit(circuit);
}

bool EulerSolver::readGraphFile(const std::string& fileName) {
  // A directory opens like a file on some systems but cannot be read as one.
  std::error_code error;
  if (std::filesystem::is_directory(fileName, error)) return false;
  std::ifstream fin(fileName, std::ios::in | std::ios::binary);
  if (!fin.is_open()) return false;
  readGraph(fin);
  return true;
}

void EulerSolver::readGraph(std::istream& graphFile) {
  Vertices.clear();
  AdjacencyInfo.clear();
  const bool counted = readVertexCount(graphFile, vertexCount);
  out << lineBreak << "Reading the adjacency information of " << vertexCount << " vertices" << lineBreak;

  std::string inputBuffer;
  for (std::int32_t line = 0; counted && graphFile.good() && line < vertexCount; ++line) {
    readLine(graphFile, inputBuffer);
    while (inputBuffer.empty() && graphFile.good()) readLine(graphFile, inputBuffer);
    readAdjacencyLine(inputBuffer);
  }
  vertexCount = static_cast<std::int32_t>(Vertices.size());
  verifyAdjacency();
}

// The map is emptied before a file is read, and while it is read only the tokens, and the empty
// name of a line without tokens, are given ids. So a name that is not the colon enters Vertices
// exactly when its lookup gives it a new id.
void EulerSolver::readAdjacencyLine(std::string& line) {
  const unsigned tokenCount = tokenize(line.c_str(), tokenArray.data(), maximumTokensPerLine);
  // A huge line is not held on to while its names are copied into the graph, nor afterwards.
  if (line.capacity() > hugeLine) std::string().swap(line);
  AdjacencyInfo.prefetch(tokenArray.data(), tokenCount, tokenHashes.data());
  for (unsigned k = 0; k < tokenCount; ++k) {
    const std::size_t known = AdjacencyInfo.nameCount();
    const VertexId id = AdjacencyInfo.idOf(tokenArray[k], tokenHashes[k]);
    tokenIds[k] = id;
    if (k == 0) AdjacencyInfo.prefetchEntry(id);  // the line's vertex: its list is set below
    if (id >= known && !isColon(tokenArray[k])) Vertices.push_back(tokenArray[k]);
  }

  const VertexName& thisVertex = tokenCount > 0 ? tokenArray[0] : noName;
  const VertexId thisId = tokenCount > 0 ? tokenIds[0] : AdjacencyInfo.idOf(noName);
  AdjacencyInfo.touch(thisId);
  if (AdjacencyInfo.degree(thisId) > 0) {
    out << "Redefinition of the adjacent vertices of vertex " << thisVertex << lineBreak;
  }
  out << lineBreak << "Edges incident on vertex " << thisVertex << lineBreak;
  // The ids of the neighbours are gathered over the ids of the tokens: the k-th neighbour's id
  // goes to a place at most k, whose token has been read already.
  std::size_t neighborCount = 0;
  for (unsigned k = 1; k < tokenCount; ++k) {
    if (isColon(tokenArray[k])) continue;
    tokenIds[neighborCount++] = tokenIds[k];
    out << '(' << thisVertex << ',' << tokenArray[k] << ')' << queuedLineBreak;
  }
  out.flushLines();
  AdjacencyInfo.assign(thisId, tokenIds.data(), neighborCount);
}

// Verification and the listing visit a position of Vertices only while it is below both the
// length of Vertices and the number of entries, both read afresh: entries that the repair's own
// lookups create let it go further.
bool EulerSolver::withinReach(std::size_t position) const {
  return position < Vertices.size() && position < AdjacencyInfo.size();
}

// The entry of the vertex at `position` of Vertices. Names enter Vertices in the order in which
// they get their ids, so a pass in order tries the id after the previous one first and hashes the
// name only when that guess is wrong.
VertexId EulerSolver::lookupInOrder(std::size_t position, VertexId& expected) {
  const VertexId id = AdjacencyInfo.lookup(Vertices[position], expected);
  expected = id + 1;
  return id;
}

void EulerSolver::verifyAdjacency() {
  // Whether a neighbour lists the vertex back is read from the lists as the file gave them: a
  // reverse entry added for one vertex never decides the test for another.
  AdjacencyInfo.buildIndex();
  VertexId expected = 0;
  for (std::size_t position = 0; withinReach(position); ++position) {
    const VertexId thisVertex = lookupInOrder(position, expected);
    AdjacencyInfo.forEachDistinctNeighbor(thisVertex, [&](VertexId nextVertex, bool listsBack) {
      AdjacencyInfo.touch(nextVertex);
      if (!listsBack) AdjacencyInfo.append(nextVertex, thisVertex);
    });
  }

  std::int64_t degreeSum = 0;
  bool allEven = true;
  expected = 0;
  for (std::size_t position = 0; withinReach(position); ++position) {
    const VertexId thisVertex = lookupInOrder(position, expected);
    const std::size_t degree = AdjacencyInfo.degree(thisVertex);
    degreeSum += static_cast<std::int64_t>(degree);
    if (degree % 2 != 0) allEven = false;
  }
  edgeCount = static_cast<std::int32_t>(degreeSum / 2);

  out << lineBreak << lineBreak << lineBreak
      << reportStars << lineBreak
      << "The vertex adjacency information has been verified: " << lineBreak
      << "\tIn total, there are " << edgeCount << " edges among " << vertexCount << " vertices." << lineBreak
      << '\t'
      << (allEven ? "Yes. All vertices have even vertex degrees."
                  : "No. at least one of the vertices has an odd vertex degree.")
      << lineBreak << lineBreak;
  printNeighbors();
}

// The names in the lists lie anywhere in memory, and reading them right after a write to the
// output is slow. So the vertices are looked up a batch at a time, all the names of their lists
// are asked for, and their lines are put together before the first of them is written.
void EulerSolver::printNeighbors() {
  constexpr std::size_t batchSize = 64;
  VertexId expected = 0;
  std::size_t position = 0;
  std::vector<VertexId> batch;
  while (withinReach(position)) {
    const std::size_t first = position;
    batch.clear();
    for (; batch.size() < batchSize && withinReach(position); ++position) batch.push_back(lookupInOrder(position, expected));
    for (const VertexId id : batch) AdjacencyInfo.forEachNeighbor(id, [&](VertexId neighbor) { AdjacencyInfo.prefetchName(neighbor); });
    for (std::size_t k = 0; k < batch.size(); ++k) {
      out << queuedLineBreak << reportStars << queuedLineBreak << "Neighoring vertices of vertex " << Vertices[first + k]
          << ':' << queuedLineBreak;
      AdjacencyInfo.forEachNeighbor(batch[k], [&](VertexId neighbor) { out << "  " << AdjacencyInfo.nameOf(neighbor); });
    }
    out.flushLines();
  }
  out << lineBreak << lineBreak;
}

bool EulerSolver::walkFrom(VertexId startingVertex, Walk& walk) {
  AdjacencyInfo.touch(startingVertex);
  walk.push_back(startingVertex);
  VertexId currentVertex = startingVertex;
  while (AdjacencyInfo.degree(currentVertex) > 0) {
    // A step always takes the last name of the current list, so it always removes something.
    const VertexId nextVertex = AdjacencyInfo.stepFrom(currentVertex);
    walk.push_back(nextVertex);
    --edgeCount;
    currentVertex = nextVertex;
  }
  return currentVertex == startingVertex;
}

bool EulerSolver::findExhaustiveCircuit(Circuit& circuit, VertexName startingVertex) {
  Walk walk;
  const bool closed = walkFrom(AdjacencyInfo.lookup(startingVertex), walk);
  for (VertexId id : walk) circuit.emplace_back(AdjacencyInfo.nameOf(id));
  return closed;
}

void EulerSolver::removeEdge(VertexName u, VertexName v) {
  if (AdjacencyInfo.removeEdge(AdjacencyInfo.idOf(u), AdjacencyInfo.idOf(v))) --edgeCount;
}

bool EulerSolver::stitchCircuit(const Circuit& newCircuit, Circuit& oldCircuit) {
  return stitchCircuits(newCircuit, oldCircuit);
}

void EulerSolver::printWalk(const Walk& walk) {
  for (std::size_t position = 0; position < walk.size(); ++position) {
    out << "  Vertex#" << position << '=' << AdjacencyInfo.nameOf(walk[position]) << queuedLineBreak;
  }
  out.flushLines();
}

void EulerSolver::copyOut(const Walk& walk, Circuit& circuit) const {
  // The names of a long walk lie anywhere in memory: each is asked for some steps ahead.
  constexpr std::size_t ahead = 16;
  circuit.clear();
  circuit.reserve(walk.size());
  for (std::size_t position = 0; position < walk.size(); ++position) {
    if (position + ahead < walk.size()) AdjacencyInfo.prefetchName(walk[position + ahead]);
    circuit.emplace_back(AdjacencyInfo.nameOf(walk[position]));
  }
}

// The solution is built as ids and handed to the caller's circuit at the end; what the caller sees
// is the same as if every walk and stitch had been made in it directly.
bool EulerSolver::findEulerCircuit(Circuit& circuit) {
  if (edgeCount == 0 || vertexCount == 0 || Vertices.empty()) {
    out << lineBreak << "Empty graph! No graph information found here." << lineBreak;
    circuit.clear();
    return false;
  }
  const VertexName& firstVertex = Vertices[0];
  out << lineBreak
      << "First. Let's try to find an exhaustive circuit starting at Vertices[0]=" << firstVertex << lineBreak
      << "as an initial solution circuit." << lineBreak
      << lineBreak;
  // No walk is longer than the edges left: room for them is only reserved, not yet touched.
  Walk solution, newCircuit;
  solution.reserve(static_cast<std::size_t>(edgeCount) + 1);
  newCircuit.reserve(static_cast<std::size_t>(edgeCount) + 1);
  if (!walkFrom(AdjacencyInfo.lookup(firstVertex), solution)) {
    out << lineBreak
        << "No exhaustive circuit exists starting at Vertices[0]=." << firstVertex << lineBreak
        << "There is no Euler circuit for this graph!" << lineBreak
        << lineBreak;
    copyOut(solution, circuit);
    return false;
  }

  for (std::size_t position = 0; position < solution.size(); ++position) {
    const VertexId startingVertex = solution[position];
    if (AdjacencyInfo.degree(startingVertex) == 0) continue;
    const std::string_view name = AdjacencyInfo.nameOf(startingVertex);
    out << lineBreak << lineBreak << searchStars << lineBreak << lineBreak
        << "The current circuit solution is the following" << lineBreak;
    printWalk(solution);
    out << searchStars << lineBreak
        << edgeCount << " edges still left unused in the current circuit solution." << lineBreak
        << "Let's examine the vertices in the current circuit solution one by one." << lineBreak
        << "Hmm! Vertex#" << position << '=' << name << " still has unused edges incident on it!" << lineBreak
        << searchStars << lineBreak
        << lineBreak
        << "Let's try to find an exhaustive circuit starting at " << name << lineBreak
        << "using the remaining unused edges." << lineBreak
        << lineBreak;
    newCircuit.clear();
    if (!walkFrom(startingVertex, newCircuit)) {
      out << "No exhaustive circuit could be found starting at " << name << lineBreak
          << "There is no Euler circuit for this graph!" << lineBreak
          << searchStars << lineBreak;
      copyOut(solution, circuit);
      return false;
    }
    out << searchStars << lineBreak << lineBreak << "Found a new circuit starting at " << name << " found:" << lineBreak;
    printWalk(newCircuit);
    out << searchStars << lineBreak
        << "*Let's stitch the new curcit into the current circuit solution" << lineBreak
        << searchStars << lineBreak;
    stitchCircuits(newCircuit, solution);
  }

  // The names of the circuit are about to be copied out; the index of the edges is of no more use.
  AdjacencyInfo.releaseIndex();
  copyOut(solution, circuit);
  if (edgeCount != 0) {
    out << "This graph is not a connected graph. " << lineBreak
        << "No Euler circuit exisit for this graph!" << lineBreak
        << searchStars << lineBreak;
    return false;
  }
  out << "All edges have been used exactly once in the current circuit. " << lineBreak
      << "It is an Euler circuit for this graph!" << lineBreak
      << searchStars << lineBreak;
  return true;
}
