#include "eulersolver.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "characters.h"
#include "input.h"
#include "tokenizer.h"

namespace {

constexpr unsigned maximumTokensPerLine = 500;
constexpr std::size_t hugeToken = 1 << 20;
constexpr std::size_t graphBlock = 1 << 16;  // bytes of a graph file read at a time
constexpr std::size_t linesReadAhead = 4;     // lines read before the first of them is taken in
constexpr std::size_t longestSharedName = 256;  // the longest vertex name copied into "(v,"
constexpr std::string_view noName = "";  // the vertex of a line without tokens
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

// The colon after a line's vertex is no name.
bool isColon(std::string_view token) { return token.size() == 1 && token[0] == ':'; }

// Reads an optionally signed decimal number after any white space. Leaves `value` as it was and
// returns false when there is none or it does not fit 32 bits. Meeting the end of the file ends
// the input, as for any other read.
bool readVertexCount(BufferedInput& in, std::int32_t& value) {
  int c = in.peek();
  while (isWhiteSpace(c)) {
    in.take(1);
    c = in.peek();
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    in.take(1);
    c = in.peek();
  }
  if (!isDigit(c)) return false;
  std::int64_t magnitude = 0;
  bool fits = true;
  while (isDigit(c)) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648LL) {
      fits = false;
      magnitude = 0;
    }
    in.take(1);
    c = in.peek();
  }
  if (!fits || (!negative && magnitude > 2147483647LL)) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// Reads one line and hands its bytes, up to a zero byte, to `tokens`; returns the length of the
// line without its line end. A carriage return directly before the line feed belongs to the line
// end; one at the very end of the file stays in the line. The line itself is never held: once the
// tokens are full, the rest is only looked through for its line feed.
std::size_t readLine(BufferedInput& in, LineTokenizer& tokens) {
  std::size_t length = 0;
  bool zeroSeen = false;
  const auto hand = [&](const char* bytes, std::size_t count) {
    length += count;
    if (zeroSeen || tokens.full()) return;
    if (const void* zero = std::memchr(bytes, '\0', count)) {
      count = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
      zeroSeen = true;
    }
    tokens.take(bytes, count);
  };
  bool carriageReturnHeld = false;  // at the end of the last block, before knowing what follows
  for (;;) {
    const std::string_view block = in.available();
    if (block.empty()) {
      if (carriageReturnHeld) hand("\r", 1);
      return length;
    }
    if (carriageReturnHeld) {
      carriageReturnHeld = false;
      if (block[0] == '\n') {
        in.take(1);
        return length;
      }
      hand("\r", 1);
    }
    const void* const lineFeed = std::memchr(block.data(), '\n', block.size());
    std::size_t count = lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - block.data())
                                            : block.size();
    in.take(lineFeed != nullptr ? count + 1 : count);
    if (count > 0 && block[count - 1] == '\r') {
      --count;
      carriageReturnHeld = lineFeed == nullptr;
    }
    hand(block.data(), count);
    if (lineFeed != nullptr) return length;
  }
}

}  // namespace

EulerSolver::EulerSolver(Narration& narration)
    : out(narration), tokenIds(maximumTokensPerLine) {
  linesAhead.reserve(linesReadAhead);
  while (linesAhead.size() < linesReadAhead) linesAhead.emplace_back(maximumTokensPerLine);
}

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
  const int descriptor = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct Closer {
    int descriptor;
    ~Closer() { close(descriptor); }
  } const closer{descriptor};
  // A directory opens like a file but cannot be read as one.
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) return false;
  BufferedInput graphFile(descriptor, graphBlock);
  readGraph(graphFile);
  return true;
}

void EulerSolver::readGraph(std::istream& graphFile) {
  BufferedInput input(graphFile, graphBlock);
  readGraph(input);
}

void EulerSolver::readGraph(BufferedInput& graphFile) {
  const Narration::Operation operation(out);
  // A graph file may be a pipe whose writer waits to see the edges echoed before it sends more.
  graphFile.beforeEachRead([this] { out.writeQueued(); });
  struct Unhook {
    BufferedInput& input;
    ~Unhook() { input.beforeEachRead(nullptr); }
  } const unhook{graphFile};
  Vertices.clear();
  AdjacencyInfo.clear();
  Walk().swap(solution);
  if (trace != nullptr) trace->linesRead.clear();
  const bool counted = readVertexCount(graphFile, vertexCount);
  out << lineBreak << "Reading the adjacency information of " << vertexCount << " vertices" << lineBreak;
  // A file names about as many vertices as its count says: room for them is made at once, but
  // never for more than its size could name, whatever the count says. Its lists hold at most a
  // name for every two of its bytes.
  if (counted && vertexCount > 0) {
    const std::size_t vertices = std::min<std::size_t>(static_cast<std::size_t>(vertexCount), graphFile.fileSize() / 4);
    AdjacencyInfo.reserve(namesForVertices(vertices));
    Vertices.reserve(vertices);
    AdjacencyInfo.reserveListNames(graphFile.fileSize() / 2);
  }

  // Lines are read, and the places of their names in the name table asked for, a few lines
  // before they are taken in, so that the cache misses of their names overlap the work on the
  // lines before. A line of huge tokens is taken in before the next is read, so that no two are
  // held at once. A failure to read a line is told once the lines before it have been taken in,
  // as when lines are read one at a time. A graph file that is no regular file, such as a pipe,
  // may be written while it is read, by a writer that waits for the echo of a line before it
  // sends the next: its lines are taken in one at a time, each before the next is read.
  const auto ahead = static_cast<std::int32_t>(graphFile.fileSize() > 0 ? linesAhead.size() : 1);
  std::int32_t linesRead = 0;
  std::int32_t linesTaken = 0;
  std::exception_ptr failure;
  bool more = counted && vertexCount > 0;
  bool hugeWaiting = false;  // whether the last line read is huge and not yet taken in
  const auto readAhead = [&] {
    if (hugeWaiting && linesTaken < linesRead) return;
    while (more && linesRead - linesTaken < ahead) {
      more = linesRead < vertexCount && !graphFile.atEnd();
      if (!more) return;
      LineTokens& line = linesAhead[static_cast<std::size_t>(linesRead) % linesAhead.size()];
      try {
        readLineTokens(graphFile, line);
      } catch (...) {
        failure = std::current_exception();
        more = false;
        return;
      }
      ++linesRead;
      hugeWaiting = line.names.holdsHuge(hugeToken);
      if (hugeWaiting) return;
    }
  };
  for (readAhead(); linesTaken < linesRead; readAhead()) {
    readAdjacencyLine(linesAhead[static_cast<std::size_t>(linesTaken++) % linesAhead.size()]);
  }
  if (failure) std::rethrow_exception(failure);
  vertexCount = static_cast<std::int32_t>(Vertices.size());
  verifyAdjacency();
}

// Empty lines are skipped; they hand no byte to the tokens.
void EulerSolver::readLineTokens(BufferedInput& graphFile, LineTokens& tokens) {
  LineTokenizer tokenizer(tokens.names);
  while (readLine(graphFile, tokenizer) == 0 && !graphFile.atEnd()) {
  }
  tokens.count = tokenizer.finish();
  AdjacencyInfo.names().hashAll(tokens.names.tokens(), tokens.count, tokens.hashes.data());
}

// The map is emptied before a file is read, and while it is read only the tokens, and the empty
// name of a line without tokens, are given ids, each new name the next. So a name that is not the
// colon enters Vertices exactly when it gets a new id.
void EulerSolver::readAdjacencyLine(LineTokens& line) {
  VertexId newId = static_cast<VertexId>(AdjacencyInfo.names().size());
  const TokenStore& tokens = line.names;
  const unsigned tokenCount = line.count;
  AdjacencyInfo.internAll(tokens.tokens(), tokenCount, line.hashes.data(), tokenIds.data());
  for (unsigned k = 0; k < tokenCount; ++k) {
    if (tokenIds[k] != newId) continue;
    ++newId;
    if (!isColon(tokens[k])) Vertices.push_back(tokenIds[k]);
  }

  const std::string_view thisVertex = tokenCount > 0 ? tokens[0] : noName;
  const VertexId thisId = tokenCount > 0 ? tokenIds[0] : AdjacencyInfo.lookup(thisVertex);
  AdjacencyInfo.addEntry(thisId);
  if (AdjacencyInfo.degree(thisId) > 0) {
    out << "Redefinition of the adjacent vertices of vertex " << thisVertex << lineBreak;
  }
  out << lineBreak;
  out.putLine("Edges incident on vertex ", thisVertex);
  // The ids of the neighbours are gathered over the ids of the tokens: the k-th neighbour's id
  // goes to a place at most k, whose token has been read already.
  std::size_t neighborCount = 0;
  // "(v," is the same on every line of the list: it is put together once, unless the name is so
  // long that a copy of it would cost more than it saves.
  const bool sharedStart = thisVertex.size() <= longestSharedName;
  if (sharedStart) {
    edgeStart.clear();
    edgeStart.push_back('(');
    edgeStart.append(thisVertex.data(), thisVertex.size());
    edgeStart.push_back(',');
  }
  const std::string_view start(edgeStart.data(), edgeStart.size());
  for (unsigned k = 1; k < tokenCount; ++k) {
    if (isColon(tokens[k])) continue;
    tokenIds[neighborCount++] = tokenIds[k];
    if (sharedStart) {
      out.putLine(start, tokens[k], ')');
    } else {
      out.putLine('(', thisVertex, ',', tokens[k], ')');
    }
  }
  AdjacencyInfo.assign(thisId, tokenIds.data(), neighborCount);
  if (trace != nullptr) {
    // By id: traceGraph() turns them into positions once Vertices is complete.
    SearchTrace::LineRead& read = trace->linesRead.emplace_back();
    read.vertex = VertexName(thisVertex);
    read.position = thisId;
    AdjacencyInfo.forEachNeighbor(thisId, [&](VertexId neighbor) { read.neighbors.push_back(neighbor); });
    read.linesAfter = out.lineCount();
  }
  // The graph holds its own copies of the names: a huge token is not held on to.
  line.names.releaseHuge(hugeToken);
}

// Verification and the listing visit a position of Vertices only while it is below both the
// length of Vertices and the number of entries, both read afresh: entries that the repair's own
// lookups create let it go further.
bool EulerSolver::withinReach(std::size_t position) const {
  return position < Vertices.size() && position < AdjacencyInfo.size();
}

void EulerSolver::verifyAdjacency() {
  const Narration::Operation operation(out);
  // A trace tells the repair's additions from the file's names by the lengths of the lists before.
  std::vector<std::size_t> listedDegrees;
  if (trace != nullptr) {
    for (std::size_t position = 0; position < Vertices.size(); ++position) {
      listedDegrees.push_back(AdjacencyInfo.degree(Vertices.idAt(position)));
    }
  }
  // Whether a neighbour lists the vertex back is read from the lists as the file gave them: a
  // reverse entry added for one vertex never decides the test for another. The repair says
  // nothing for a while on a large graph: the lines of the file's last edges go out first.
  out.writeQueued();
  AdjacencyInfo.listBackFromNeighbors(
      [&](std::size_t position) { return withinReach(position) ? Vertices.idAt(position) : AdjacencyMap::noVertex; });

  std::int64_t degreeSum = 0;
  bool allEven = true;
  for (std::size_t position = 0; withinReach(position); ++position) {
    const VertexId thisVertex = AdjacencyInfo.addEntry(Vertices.idAt(position));
    const std::size_t degree = AdjacencyInfo.degree(thisVertex);
    degreeSum += static_cast<std::int64_t>(degree);
    if (degree % 2 != 0) allEven = false;
  }
  edgeCount = static_cast<std::int32_t>(degreeSum / 2);
  if (trace != nullptr) traceGraph(listedDegrees);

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
  if (trace != nullptr) {
    trace->linesReported = reported;
    trace->linesListed = out.lineCount();
  }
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
  // circuit: it is not put together for a narration that nobody can read any more.
  if (out.failed()) return;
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

std::vector<VertexName> EulerSolver::namesIn(VertexId id) const {
  std::vector<VertexName> names;
  AdjacencyInfo.forEachNeighbor(id, [&](VertexId neighbor) { names.emplace_back(AdjacencyInfo.names().nameOf(neighbor)); });
  return names;
}

namespace {

// The position in `vertices` of each id of the map's names, SearchTrace::noVertex for a name that
// is no vertex.
std::vector<std::size_t> positionsOfIds(const VertexList& vertices, const AdjacencyMap& map) {
  std::vector<std::size_t> positions(map.names().size(), SearchTrace::noVertex);
  for (std::size_t position = 0; position < vertices.size(); ++position) positions[vertices.idAt(position)] = position;
  return positions;
}

}  // namespace

void EulerSolver::traceGraph(const std::vector<std::size_t>& listedDegrees) {
  std::vector<SearchTrace::LineRead> linesRead = std::move(trace->linesRead);
  *trace = SearchTrace();
  trace->linesRead = std::move(linesRead);
  const std::vector<std::size_t> positions = positionsOfIds(Vertices, AdjacencyInfo);
  for (SearchTrace::LineRead& read : trace->linesRead) {
    read.position = positions[read.position];
    for (std::size_t& neighbor : read.neighbors) neighbor = positions[neighbor];
  }
  trace->vertices.resize(Vertices.size());
  for (std::size_t position = 0; position < Vertices.size(); ++position) {
    SearchTrace::Vertex& vertex = trace->vertices[position];
    vertex.name = Vertices[position];
    AdjacencyInfo.forEachNeighbor(AdjacencyInfo.addEntry(Vertices.idAt(position)),
                                  [&](VertexId neighbor) { vertex.neighbors.push_back(positions[neighbor]); });
    vertex.addedByRepair = vertex.neighbors.size() - listedDegrees[position];
  }
  trace->edgeCount = edgeCount;
}

// The walks are traced by id while the search runs; traceEnd() turns them into positions.
void EulerSolver::traceWalk(const Walk& walk, bool closed, std::size_t position) {
  SearchTrace::Walk& traced = trace->walks.emplace_back();
  traced.vertices.assign(walk.begin(), walk.end());
  traced.closed = closed;
  traced.stitchPosition = position;
  traced.linesAtStart = out.lineCount();
}

void EulerSolver::traceEnd(SearchTrace::Outcome outcome) {
  trace->outcome = outcome;
  trace->edgesLeft = edgeCount;
  const std::vector<std::size_t> positions = positionsOfIds(Vertices, AdjacencyInfo);
  for (SearchTrace::Walk& walk : trace->walks) {
    for (std::size_t& vertex : walk.vertices) vertex = positions[vertex];
  }
  trace->circuit.clear();
  for (const VertexId id : solution) trace->circuit.push_back(positions[id]);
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

// The solution is built as ids and kept as such: the console prints its names from them.
bool EulerSolver::findEulerCircuit() {
  const Narration::Operation operation(out);
  if (trace != nullptr) trace->walks.clear();
  if (edgeCount == 0 || vertexCount == 0 || Vertices.empty()) {
    out << lineBreak << "Empty graph! No graph information found here." << lineBreak;
    solution.clear();
    if (trace != nullptr) traceEnd(SearchTrace::Outcome::emptyGraph);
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
  out.writeQueued();
  const bool firstClosed = findExhaustiveCircuit(solution, AdjacencyInfo.addEntry(Vertices.idAt(0)));
  if (trace != nullptr) traceWalk(solution, firstClosed, 0);
  if (!firstClosed) {
    out << lineBreak
        << "No exhaustive circuit exists starting at Vertices[0]=." << firstVertex << lineBreak
        << "There is no Euler circuit for this graph!" << lineBreak
        << lineBreak;
    if (trace != nullptr) traceEnd(SearchTrace::Outcome::firstWalkNotClosed);
    return false;
  }

  for (std::size_t position = 0; position < solution.size(); ++position) {
    const VertexId startingVertex = solution[position];
    if (AdjacencyInfo.degree(startingVertex) == 0) continue;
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
    out.writeQueued();
    const bool closed = findExhaustiveCircuit(newCircuit, startingVertex);
    if (trace != nullptr) traceWalk(newCircuit, closed, position);
    if (!closed) {
      out << "No exhaustive circuit could be found starting at " << name << lineBreak
          << "There is no Euler circuit for this graph!" << lineBreak
          << searchStars << lineBreak;
      if (trace != nullptr) traceEnd(SearchTrace::Outcome::laterWalkNotClosed);
      return false;
    }
    out << searchStars << lineBreak << lineBreak << "Found a new circuit starting at " << name << " found:" << lineBreak;
    printWalk(newCircuit);
    if (trace != nullptr) trace->walks.back().linesListed = out.lineCount();
    out << searchStars << lineBreak
        << "*Let's stitch the new curcit into the current circuit solution" << lineBreak
        << searchStars << lineBreak;
    stitchCircuit(newCircuit, solution);
    if (trace != nullptr) trace->walks.back().linesStitched = out.lineCount();
  }

  if (trace != nullptr) traceEnd(edgeCount != 0 ? SearchTrace::Outcome::notConnected : SearchTrace::Outcome::eulerCircuit);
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
