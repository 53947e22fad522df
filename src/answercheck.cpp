#include "answercheck.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "escaping.h"
#include "eulersolver.h"
#include "walkreader.h"

namespace {

// The most edges, vertices or parts that a verdict names before "...".
constexpr std::size_t namedAtMost = 5;

std::uint64_t pairOf(VertexId u, VertexId v) {
  return u < v ? (std::uint64_t{u} << 32 | v) : (std::uint64_t{v} << 32 | u);
}

std::string times(std::uint64_t count) {
  if (count == 1) return "once";
  if (count == 2) return "twice";
  return std::to_string(count) + " times";
}

std::string ordinal(std::uint64_t number) {
  const std::uint64_t lastTwo = number % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    if (number % 10 == 1) suffix = "st";
    if (number % 10 == 2) suffix = "nd";
    if (number % 10 == 3) suffix = "rd";
  }
  return std::to_string(number) + suffix;
}

// "1 vertex", "3 vertices".
std::string counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The parts of a graph: vertices joined by edges, found by union with the smaller root kept.
class Parts {
 public:
  explicit Parts(std::size_t vertices) : root(vertices) { std::iota(root.begin(), root.end(), VertexId{0}); }
  VertexId find(VertexId v) {
    while (root[v] != v) {
      root[v] = root[root[v]];
      v = root[v];
    }
    return v;
  }
  void join(VertexId u, VertexId v) {
    const VertexId a = find(u), b = find(v);
    if (a != b) root[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<VertexId> root;
};

}  // namespace

// The table of pairs is grown at half full, so that a lookup steps over few places.
std::size_t EdgeMultiset::placeOf(std::uint64_t pair) const {
  char bytes[sizeof pair];
  std::memcpy(bytes, &pair, sizeof pair);
  const std::size_t mask = places.size() - 1;
  std::size_t place = hashName(std::string_view(bytes, sizeof bytes), HashKey::ofThisProcess()) & mask;
  while (places[place] != 0 && pairOf(distinct[places[place] - 1].low, distinct[places[place] - 1].high) != pair) {
    place = (place + 1) & mask;
  }
  return place;
}

void EdgeMultiset::grow() {
  places.assign(std::max<std::size_t>(64, places.size() * 2), 0);
  for (std::size_t edge = 0; edge < distinct.size(); ++edge) {
    places[placeOf(pairOf(distinct[edge].low, distinct[edge].high))] = static_cast<std::uint32_t>(edge + 1);
  }
}

void EdgeMultiset::addEntry(VertexId owner, VertexId neighbor) {
  if ((distinct.size() + 1) * 2 > places.size()) grow();
  const std::size_t place = placeOf(pairOf(owner, neighbor));
  if (places[place] == 0) {
    distinct.push_back(Edge{std::min(owner, neighbor), std::max(owner, neighbor), 0});
    fromLow.push_back(0);
    fromHigh.push_back(0);
    places[place] = static_cast<std::uint32_t>(distinct.size());
  }
  const std::uint32_t edge = places[place] - 1;
  ++(owner == distinct[edge].low ? fromLow : fromHigh)[edge];
}

std::uint32_t EdgeMultiset::finish() {
  std::uint32_t disagreeing = noEdge;
  edgeTotal = 0;
  for (std::uint32_t edge = 0; edge < distinct.size(); ++edge) {
    const bool loop = distinct[edge].low == distinct[edge].high;
    distinct[edge].times = loop ? fromLow[edge] / 2 : std::min(fromLow[edge], fromHigh[edge]);
    const bool agree = loop ? fromLow[edge] % 2 == 0 : fromLow[edge] == fromHigh[edge];
    if (!agree && disagreeing == noEdge) disagreeing = edge;
    edgeTotal += distinct[edge].times;
  }
  return disagreeing;
}

std::uint32_t EdgeMultiset::find(VertexId u, VertexId v) const {
  if (places.empty()) return noEdge;
  const std::uint32_t found = places[placeOf(pairOf(u, v))];
  return found == 0 ? noEdge : found - 1;
}

AnswerCheck::AnswerCheck(const EulerSolver& solver, bool acceptTrails)
    : solver(solver), names(solver.AdjacencyInfo.names()), acceptTrails(acceptTrails), isVertex(names.size(), 0) {
  for (std::size_t position = 0; position < solver.Vertices.size(); ++position) {
    const VertexId vertex = solver.Vertices.idAt(position);
    isVertex[vertex] = 1;
    solver.AdjacencyInfo.forEachNeighbor(vertex, [&](VertexId neighbor) { edges.addEntry(vertex, neighbor); });
  }
  disagreeing = edges.finish();
  graphProblem = findGraphFault();
}

std::string AnswerCheck::shown(VertexId id) const { return escaping::shownName(names.nameOf(id)); }

std::string AnswerCheck::edgeName(std::uint32_t edge) const {
  const EdgeMultiset::Edge& ends = edges.edges()[edge];
  return shown(ends.low) + "-" + shown(ends.high);
}

std::string AnswerCheck::findGraphFault() const {
  if (edges.total() == 0) return "it has no edges";
  std::string fault = oddDegreeFault();
  if (fault.empty() && disagreeing != EdgeMultiset::noEdge) fault = listsFault(disagreeing);
  if (fault.empty()) fault = partsFault();
  return fault;
}

// Degrees are the lengths of the lists after the repair, as the verification counts them.
std::string AnswerCheck::oddDegreeFault() const {
  std::uint64_t odd = 0;
  std::string named;
  for (std::size_t position = 0; position < solver.Vertices.size(); ++position) {
    const VertexId vertex = solver.Vertices.idAt(position);
    const std::size_t degree = solver.AdjacencyInfo.degree(vertex);
    if (degree % 2 == 0) continue;
    if (++odd <= namedAtMost) {
      named += (odd > 1 ? ", " : "") + shown(vertex) + " (degree " + std::to_string(degree) + ")";
    }
  }
  if (odd == 0 || (acceptTrails && odd == 2)) return "";
  if (odd > namedAtMost) named += ", ...";
  return counted(odd, "vertex has", "vertices have") + " odd degree: " + named;
}

std::string AnswerCheck::listsFault(std::uint32_t edge) const {
  const EdgeMultiset::Edge& ends = edges.edges()[edge];
  if (ends.low == ends.high) {
    return shown(ends.low) + " lists itself " + times(edges.entriesAtLow(edge)) + ", and a loop is listed twice";
  }
  return shown(ends.low) + " lists " + shown(ends.high) + " " + times(edges.entriesAtLow(edge)) + " but " +
         shown(ends.high) + " lists " + shown(ends.low) + " " + times(edges.entriesAtHigh(edge));
}

// Each part is named by its first vertex in the order of the file.
std::string AnswerCheck::partsFault() const {
  Parts parts(names.size());
  for (const EdgeMultiset::Edge& edge : edges.edges()) {
    if (edge.times > 0) parts.join(edge.low, edge.high);
  }
  std::vector<char> counted(names.size(), 0);
  std::uint64_t partCount = 0;
  std::string named;
  for (std::size_t position = 0; position < solver.Vertices.size(); ++position) {
    const VertexId vertex = solver.Vertices.idAt(position);
    if (solver.AdjacencyInfo.degree(vertex) == 0) continue;
    const VertexId part = parts.find(vertex);
    if (counted[part]) continue;
    counted[part] = 1;
    if (++partCount <= namedAtMost) named += (partCount > 1 ? ", one through " : "one through ") + shown(vertex);
  }
  if (partCount <= 1) return "";
  if (partCount > namedAtMost) named += ", ...";
  return "its edges form " + std::to_string(partCount) + " parts that do not meet: " + named;
}

std::string AnswerCheck::unusedEdges(std::uint64_t used) const {
  const std::uint64_t unused = edges.total() - used;
  std::string named;
  std::uint64_t listed = 0;
  for (std::uint32_t edge = 0; edge < edges.edges().size() && listed < namedAtMost; ++edge) {
    for (std::uint32_t left = edges.edges()[edge].times - timesUsed[edge]; left > 0 && listed < namedAtMost; --left) {
      named += (listed++ > 0 ? ", " : "") + edgeName(edge);
    }
  }
  if (unused > namedAtMost) named += ", ...";
  return "it leaves " + counted(unused, "edge", "edges") + " unused: " + named;
}

std::string AnswerCheck::stepFault(std::uint64_t step, VertexId from, VertexId to) {
  const std::string where = "step " + std::to_string(step) + ", from " + shown(from) + " to " + shown(to) + ", ";
  const std::uint32_t edge = edges.find(from, to);
  if (edge == EdgeMultiset::noEdge) return where + "is not an edge of the graph";
  const std::uint32_t times = edges.edges()[edge].times;
  if (timesUsed[edge] < times) {
    ++timesUsed[edge];
    return "";
  }
  const std::string taken = from == to ? "the loop at " + shown(from) : "the edge " + edgeName(edge);
  return where + "takes " + taken + " a " + ordinal(std::uint64_t{times} + 1) + " time; the graph has it " + ::times(times);
}

// The walk is judged as it is read: nothing of it is kept but its first and its last vertex.
AnswerVerdict AnswerCheck::judge(BufferedInput& answer) {
  AnswerVerdict verdict;
  verdict.fault = graphProblem;
  verdict.graphFault = !graphProblem.empty();
  if (verdict.graphFault) return verdict;
  timesUsed.assign(edges.edges().size(), 0);
  WalkReader walk(answer);
  std::string_view name;
  std::uint64_t count = 0;
  VertexId first = 0, last = 0;
  for (WalkReader::Next next; (next = walk.next(name)) != WalkReader::Next::end;) {
    if (next == WalkReader::Next::zeroByte) {
      verdict.fault = "a zero byte follows " + (count == 0 ? std::string("its beginning") : "name " + std::to_string(count)) +
                      "; an answer is text";
      return verdict;
    }
    ++count;
    VertexId id = 0;
    if (!names.find(name, id) || !isVertex[id]) {
      verdict.fault = "name " + std::to_string(count) + ", " + escaping::shownName(name) + ", is not a vertex of the graph";
      return verdict;
    }
    if (count > 1) verdict.fault = stepFault(count - 1, last, id);
    if (!verdict.fault.empty()) return verdict;
    if (count == 1) first = id;
    last = id;
  }
  verdict.fault = walkEndFault(count, first, last);
  verdict.right = verdict.fault.empty();
  verdict.closed = first == last;
  return verdict;
}

std::string AnswerCheck::walkEndFault(std::uint64_t nameCount, VertexId first, VertexId last) const {
  if (nameCount == 0) return "it names no vertex";
  if (!acceptTrails && first != last) return "it ends at " + shown(last) + ", not at " + shown(first) + " where it began";
  const std::uint64_t used = nameCount - 1;
  if (used < edges.total()) return unusedEdges(used);
  return "";
}
