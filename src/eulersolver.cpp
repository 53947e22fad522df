#include "eulersolver.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>
#include <string_view>
#include <utility>

#include "characters.h"
#include "graphreader.h"
#include "input.h"
#include "platform.h"

namespace {

// Names that are printed one after the other lie anywhere in the name table: they are asked for
// this many at a time, so that their cache misses overlap.
constexpr std::size_t nameBatch = 32;

// Calls visit(name) for the name of each id added, in order, a batch at a time; flush() visits
// what is left.
template <typename Visit>
class NameBatches {
 public:
  NameBatches(const NameTable& table, Visit visit) : table(table), visit(visit) {}
  void add(VertexId id) {
    ids[count++] = id;
    if (count == nameBatch) flush();
  }
  void flush() {
    table.namesOf(ids, count, names);
    for (std::size_t k = 0; k < count; ++k) visit(names[k]);
    count = 0;
  }

 private:
  const NameTable& table;
  Visit visit;
  VertexId ids[nameBatch];
  std::string_view names[nameBatch];
  std::size_t count = 0;
};

// Calls visit(name) for the name of each id of `walk`, in order, a batch at a time.
template <typename Walk, typename Visit>
void forEachNameIn(const NameTable& table, const Walk& walk, Visit visit) {
  NameBatches names(table, visit);
  for (const VertexId id : walk) names.add(id);
  names.flush();
}

// "  Vertex#<position>=", the start of a printed walk's line, for one position after the other
// from 0: the number is counted up in place instead of being written out anew for every line.
class WalkLineStart {
 public:
  std::string_view text() const { return std::string_view(bytes, length); }
  void next() {
    std::size_t digit = length - 2;
    while (bytes[digit] == '9') {
      bytes[digit] = '0';
      if (digit == firstDigit) {
        // All nines: one digit more, a one before the zeros.
        bytes[firstDigit] = '1';
        bytes[length - 1] = '0';
        bytes[length++] = '=';
        return;
      }
      --digit;
    }
    ++bytes[digit];
  }

 private:
  static constexpr std::size_t firstDigit = 9;
  char bytes[firstDigit + 21] = {' ', ' ', 'V', 'e', 'r', 't', 'e', 'x', '#', '0', '='};
  std::size_t length = firstDigit + 2;
};

}  // namespace

EulerSolver::EulerSolver(Narration& narration)
    : out(narration), reader(std::make_unique<GraphReader>(out, listsAsRead, Vertices, recorder)) {}

EulerSolver::~EulerSolver() = default;

bool EulerSolver::solveGraphFile(const std::string& fileName) { return solve(fileName, nullptr); }

bool EulerSolver::solveGraphFile(const std::string& fileName, Circuit& circuit) { return solve(fileName, &circuit); }

// Reads the graph file, telling when it cannot be opened, and searches it; the circuit found goes
// to `circuit` when there is one to give it to.
bool EulerSolver::solve(const std::string& fileName, Circuit* circuit) {
  const Narration::Operation operation(out);
  bool opened = false;
  try {
    opened = readGraphFile(fileName);
  } catch (const std::bad_alloc&) {
    throw OutOfMemory{"reading"};
  }
  if (!opened) {
    out << lineBreak << "Error! Could not open the file:" << fileName << lineBreak;
    return false;
  }
  try {
    return circuit != nullptr ? findEulerCircuit(*circuit) : findEulerCircuit();
  } catch (const std::bad_alloc&) {
    throw OutOfMemory{"searching"};
  }
}

bool EulerSolver::readGraphFile(const std::string& fileName) {
  const int descriptor = platform::openForReading(fileName);
  if (descriptor < 0) return false;
  struct Closer {
    int descriptor;
    ~Closer() { platform::closeFile(descriptor); }
  } const closer{descriptor};
  BufferedInput graphFile(descriptor, graphFileBlock);
  graphFile.afterEachRead(graphFileObserver);
  readGraph(graphFile);
  return true;
}

void EulerSolver::readGraph(std::istream& graphFile) {
  BufferedInput input(graphFile, graphFileBlock);
  readGraph(input);
}

void EulerSolver::readGraph(BufferedInput& graphFile) {
  const Narration::Operation operation(out);
  Vertices.clear();
  AdjacencyInfo = WalkableGraph(vertexNames);
  listsAsRead.clear();
  vertexNames.clear();
  Walk().swap(solution);
  reader->read(graphFile, vertexCount);
  vertexCount = static_cast<std::int32_t>(Vertices.size());
  verifyAdjacency();
}

// Verification and the listing visit a position of Vertices only while it is below both the
// length of Vertices and the number of entries, both read afresh: entries that the repair's own
// lookups create let it go further.
bool EulerSolver::withinReach(std::size_t position) const {
  return position < Vertices.size() && position < vertexNames.entryCount();
}

void EulerSolver::verifyAdjacency() {
  const Narration::Operation operation(out);
  recorder.repairBegins();
  // Whether a neighbour lists the vertex back is read from the lists as the file gave them: a
  // reverse entry added for one vertex never decides the test for another. The repair says
  // nothing for a while on a large graph: the lines of the file's last edges go out first.
  out.beforeSilentWork();
  AdjacencyInfo = WalkableGraph::repaired(
      listsAsRead, [&](std::size_t position) { return withinReach(position) ? Vertices.idAt(position) : WalkableGraph::noVertex; });

  std::int64_t degreeSum = 0;
  bool allEven = true;
  for (std::size_t position = 0; withinReach(position); ++position) {
    const VertexId thisVertex = AdjacencyInfo.addEntry(Vertices.idAt(position));
    const std::size_t degree = AdjacencyInfo.degree(thisVertex);
    degreeSum += static_cast<std::int64_t>(degree);
    if (degree % 2 != 0) allEven = false;
  }
  edgeCount = static_cast<std::int32_t>(degreeSum / 2);
  recorder.graphVerified(edgeCount);

  out << lineBreak << lineBreak << lineBreak
      << reportStars << lineBreak
      << "The vertex adjacency information has been verified: " << lineBreak
      << "\tIn total, there are " << edgeCount << " edges among " << vertexCount << " vertices." << lineBreak
      << '\t'
      << (allEven ? "Yes. All vertices have even vertex degrees."
                  : "No. at least one of the vertices has an odd vertex degree.")
      << lineBreak << lineBreak;
  const std::size_t reported = out.lineCount();
  printNeighbors();
  recorder.reportWritten(reported, out.lineCount());
}

void EulerSolver::printNeighbors() {
  const Narration::Operation operation(out);
  NameBatches neighbors(AdjacencyInfo.names(), [&](std::string_view name) { out.put("  ", name); });
  for (std::size_t position = 0; withinReach(position); ++position) {
    const VertexId thisVertex = AdjacencyInfo.addEntry(Vertices.idAt(position));
    out << lineBreak;
    out.putLine(reportStars);
    out.putLine("Neighoring vertices of vertex ", Vertices[position], ':');
    AdjacencyInfo.forEachNeighbor(thisVertex, [&](VertexId neighbor) { neighbors.add(neighbor); });
    neighbors.flush();
  }
  out << lineBreak << lineBreak;
}

bool EulerSolver::findExhaustiveCircuit(Walk& walk, VertexId startingVertex) {
  AdjacencyInfo.addEntry(startingVertex);
  walk.push_back(startingVertex);
  VertexId currentVertex = startingVertex;
  while (AdjacencyInfo.degree(currentVertex) > 0) {
    const VertexId nextVertex = AdjacencyInfo.lastNeighbor(currentVertex);
    walk.push_back(nextVertex);
    removeEdge(currentVertex, nextVertex);
    currentVertex = nextVertex;
  }
  return currentVertex == startingVertex;
}

bool EulerSolver::findExhaustiveCircuit(Circuit& circuit, VertexName startingVertex) {
  Walk walk;
  const bool closed = findExhaustiveCircuit(walk, AdjacencyInfo.lookup(startingVertex));
  for (const VertexId id : walk) circuit.emplace_back(AdjacencyInfo.names().nameOf(id));
  return closed;
}

void EulerSolver::removeEdge(VertexId u, VertexId v) {
  if (AdjacencyInfo.removeEdge(u, v)) --edgeCount;
}

void EulerSolver::removeEdge(VertexName u, VertexName v) {
  const VertexId uId = AdjacencyInfo.lookup(u);
  removeEdge(uId, AdjacencyInfo.lookup(v));
}

bool EulerSolver::stitchCircuit(const Walk& newCircuit, Walk& oldCircuit) { return stitchCircuits(newCircuit, oldCircuit); }

bool EulerSolver::stitchCircuit(const Circuit& newCircuit, Circuit& oldCircuit) {
  return stitchCircuits(newCircuit, oldCircuit);
}

void EulerSolver::printWalk(const Walk& walk) {
  // The solution is printed at every stitch, so its printing grows with the square of the
  // circuit: it is not put together for a narration that nobody reads.
  if (out.unread()) return;
  WalkLineStart start;
  forEachNameIn(AdjacencyInfo.names(), walk, [&](std::string_view name) {
    out.putLine(start.text(), name);
    start.next();
  });
}

void EulerSolver::copyOut(const Walk& walk, Circuit& circuit) const {
  circuit.clear();
  circuit.reserve(walk.size());
  forEachNameIn(AdjacencyInfo.names(), walk, [&](std::string_view name) { circuit.emplace_back(name); });
}

void EulerSolver::printCircuit() {
  const Narration::Operation operation(out);
  forEachNameIn(AdjacencyInfo.names(), solution, [&](std::string_view name) { out.putLine(name); });
}

// What the caller's circuit gets is the same as if every walk and stitch had been made in it.
bool EulerSolver::findEulerCircuit(Circuit& circuit) {
  const bool found = findEulerCircuit();
  copyOut(solution, circuit);
  return found;
}

// A further step of the search, at a position of the solution whose vertex has unused edges: a
// walk from there, stitched in at that position. Returns false when the walk did not close,
// which ends the search.
bool EulerSolver::walkAndStitchAt(std::size_t position, Walk& newCircuit) {
  const VertexId startingVertex = solution[position];
  const std::string_view name = AdjacencyInfo.names().nameOf(startingVertex);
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
  out.beforeSilentWork();
  const bool closed = findExhaustiveCircuit(newCircuit, startingVertex);
  recorder.walked(newCircuit, closed, position, out.lineCount());
  if (!closed) {
    out << "No exhaustive circuit could be found starting at " << name << lineBreak
        << "There is no Euler circuit for this graph!" << lineBreak
        << searchStars << lineBreak;
    recorder.searchEnded(SearchTrace::Outcome::laterWalkNotClosed, edgeCount, solution);
    return false;
  }
  out << searchStars << lineBreak << lineBreak << "Found a new circuit starting at " << name << " found:" << lineBreak;
  printWalk(newCircuit);
  recorder.walkListed(out.lineCount());
  out << searchStars << lineBreak
      << "*Let's stitch the new curcit into the current circuit solution" << lineBreak
      << searchStars << lineBreak;
  stitchCircuit(newCircuit, solution);
  recorder.walkStitched(out.lineCount());
  return true;
}

// The solution is built as ids and kept as such: the console prints its names from them.
bool EulerSolver::findEulerCircuit() {
  const Narration::Operation operation(out);
  recorder.searchBegins();
  if (edgeCount == 0 || vertexCount == 0 || Vertices.empty()) {
    out << lineBreak << "Empty graph! No graph information found here." << lineBreak;
    solution.clear();
    recorder.searchEnded(SearchTrace::Outcome::emptyGraph, edgeCount, solution);
    return false;
  }
  // No name gets an id during the search, so the view stays valid.
  const std::string_view firstVertex = Vertices[0];
  out << lineBreak
      << "First. Let's try to find an exhaustive circuit starting at Vertices[0]=" << firstVertex << lineBreak
      << "as an initial solution circuit." << lineBreak
      << lineBreak;
  // No walk is longer than the edges left: room for them is only reserved, not yet touched.
  solution.clear();
  Walk newCircuit;
  solution.reserve(static_cast<std::size_t>(edgeCount) + 1);
  newCircuit.reserve(static_cast<std::size_t>(edgeCount) + 1);
  // A walk says nothing until it ends, which may take a while: what comes before it goes out first.
  out.beforeSilentWork();
  const bool firstClosed = findExhaustiveCircuit(solution, AdjacencyInfo.addEntry(Vertices.idAt(0)));
  recorder.walked(solution, firstClosed, 0, out.lineCount());
  if (!firstClosed) {
    out << lineBreak
        << "No exhaustive circuit exists starting at Vertices[0]=." << firstVertex << lineBreak
        << "There is no Euler circuit for this graph!" << lineBreak
        << lineBreak;
    recorder.searchEnded(SearchTrace::Outcome::firstWalkNotClosed, edgeCount, solution);
    return false;
  }

  for (std::size_t position = 0; position < solution.size(); ++position) {
    if (AdjacencyInfo.degree(solution[position]) == 0) continue;
    if (!walkAndStitchAt(position, newCircuit)) return false;
  }

  recorder.searchEnded(edgeCount != 0 ? SearchTrace::Outcome::notConnected : SearchTrace::Outcome::eulerCircuit, edgeCount,
                       solution);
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
