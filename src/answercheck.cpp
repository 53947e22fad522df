/*
 * Judges a walk, given as vertex names, against the edges of a graph. The constructor turns the
 * neighbour lists into a hash table that counts the entries of each pair of ends, and settles once
 * whether the graph itself rules out an answer. judge() then reads the names one at a time, marks
 * one use in that table for each step, and stops at the first fault. Since the uses live in the
 * shared table, they are cleared before each walk, and one object can judge only one walk at a
 * time.
 */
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

// The smaller id goes into the high half, so both directions of an edge give one key: (7, 3) and
// (3, 7) both become 3 << 32 | 7.
std::uint64_t pairOf(VertexId u, VertexId v) {
  return u < v ? (std::uint64_t{u} << 32 | v) : (std::uint64_t{v} << 32 | u);
}

std::string times(std::uint64_t count) {
  if (count == 1) return "once";
  if (count == 2) return "twice";
  return std::to_string(count) + " times";
}

std::string ordinal(std::uint64_t number) {
  // 11, 12 and 13 keep "th" in every hundred: 112 gives "112th", while 22 gives "22nd".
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
      // Pointing each visited vertex at its grandparent shortens the path for later calls. A root
      // is its own parent, so the step cannot run past it.
      root[v] = root[root[v]];
      v = root[v];
    }
    return v;
  }
  void join(VertexId u, VertexId v) {
    const VertexId a = find(u), b = find(v);
    // A parent's id is never larger than its child's, so the links cannot form a cycle.
    if (a != b) root[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<VertexId> root;
};

}  // namespace

std::uint64_t EdgeMultiset::hashOf(std::uint64_t ends) {
  char bytes[sizeof ends];
  std::memcpy(bytes, &ends, sizeof ends);
  return hashName(std::string_view(bytes, sizeof bytes), HashKey::ofThisProcess());
}

// The table is kept at most half full, so that a lookup steps over few places.
std::size_t EdgeMultiset::placeOf(std::uint64_t ends, std::uint64_t hash) const {
  // The mask works only for a table whose size is a power of two, which reserve() ensures by
  // doubling from 64. An empty table would make it wrap around, so callers rule that out first.
  // The probing ends because a free place is always left.
  const std::size_t mask = places.size() - 1;
  std::size_t place = hash & mask;
  while (places[place].order != none && places[place].ends != ends) place = (place + 1) & mask;
  return place;
}

// Places depend on the table's size, so every pair is placed anew. Its order moves with it and
// still matches its index in `ordered`, but pointers to pairs from before the growth are no longer
// valid.
void EdgeMultiset::growTo(std::size_t placeCount) {
  std::vector<Pair> old(placeCount);
  old.swap(places);
  for (const Pair& pair : old) {
    if (pair.order != none) places[placeOf(pair.ends, hashOf(pair.ends))] = pair;
  }
}

void EdgeMultiset::reserve(std::size_t pairs) {
  // For 100 pairs the size goes 64, 128, 256, the first that is at least 200. The table never
  // shrinks.
  std::size_t placeCount = 64;
  while (placeCount < pairs * 2) placeCount *= 2;
  if (placeCount > places.size()) growTo(placeCount);
}

void EdgeMultiset::addEntry(VertexId owner, VertexId neighbor) {
  // When the ring is full, the oldest entry is looked up to free its slot. First in, first out
  // keeps the pairs numbered in the order the lists name them.
  if (pendingCount == entriesAhead) {
    lookUp(pending[pendingFrom]);
    pendingFrom = (pendingFrom + 1) % entriesAhead;
    --pendingCount;
  }
  const std::uint64_t ends = pairOf(owner, neighbor);
  const Pending entry{ends, hashOf(ends), owner <= neighbor};
  // This is only a hint. If the table grows before the lookup, the place is worked out again from
  // the stored hash.
  if (!places.empty()) __builtin_prefetch(&places[entry.hash & (places.size() - 1)]);
  // The slot behind the newest entry, wrapping around: with pendingFrom 3 and pendingCount 15 it
  // is 18 % 16 = 2.
  pending[(pendingFrom + pendingCount++) % entriesAhead] = entry;
}

void EdgeMultiset::lookUp(const Pending& entry) {
  // Room is made before the place is sought, since growing would move it. With 32 pairs in 64
  // places, 33 * 2 exceeds 64 and the table grows to 128.
  if ((ordered.size() + 1) * 2 > places.size()) reserve(ordered.size() + 1);
  Pair& pair = places[placeOf(entry.ends, entry.hash)];
  if (pair.order == none) {
    pair.ends = entry.ends;
    pair.order = static_cast<std::uint32_t>(ordered.size());
    ordered.push_back(entry.ends);
  }
  // For the edge 3-7, the entry in the list of 3 counts at the low end and the one in the list of
  // 7 at the high end. Both entries of a loop count at the low end.
  ++(entry.atLow ? pair.atLow : pair.atHigh);
}

// Must run after the last addEntry() and before the counts are used, because up to 16 entries may
// still wait in the ring. The table lies in hash order, so the first disagreeing pair is found by
// comparing orders.
const EdgeMultiset::Pair* EdgeMultiset::finish() {
  for (; pendingCount > 0; --pendingCount, pendingFrom = (pendingFrom + 1) % entriesAhead) lookUp(pending[pendingFrom]);
  const Pair* disagreeing = nullptr;
  edgeTotal = 0;
  for (const Pair& pair : places) {
    if (pair.order == none) continue;
    edgeTotal += pair.times();
    if (!pair.agree() && (disagreeing == nullptr || pair.order < disagreeing->order)) disagreeing = &pair;
  }
  return disagreeing;
}

EdgeMultiset::Pair* EdgeMultiset::find(VertexId u, VertexId v) {
  if (places.empty()) return nullptr;
  const std::uint64_t ends = pairOf(u, v);
  Pair& pair = places[placeOf(ends, hashOf(ends))];
  return pair.order == none ? nullptr : &pair;
}

void EdgeMultiset::clearUses() {
  for (Pair& pair : places) pair.used = 0;
}

AnswerCheck::AnswerCheck(const EulerSolver& solver, bool acceptTrails)
    : solver(solver), names(solver.AdjacencyInfo.names()), acceptTrails(acceptTrails), isVertex(names.size(), 0) {
  // Each edge stands in two lists, or twice in one.
  std::size_t entries = 0;
  for (std::size_t position = 0; position < solver.Vertices.size(); ++position) {
    entries += solver.AdjacencyInfo.degree(solver.Vertices.idAt(position));
  }
  // Lists that agree name at most half as many pairs as they have entries. If they disagree there
  // may be more, and lookUp() then grows the table.
  edges.reserve(entries / 2);
  for (std::size_t position = 0; position < solver.Vertices.size(); ++position) {
    const VertexId vertex = solver.Vertices.idAt(position);
    isVertex[vertex] = 1;
    longestName = std::max(longestName, names.nameOf(vertex).size());
    solver.AdjacencyInfo.forEachNeighbor(vertex, [&](VertexId neighbor) { edges.addEntry(vertex, neighbor); });
  }
  // The faults of the graph rest on the edge total and the disagreeing pair, so the counting has
  // to end first.
  disagreeing = edges.finish();
  graphProblem = findGraphFault();
}

std::string AnswerCheck::shown(VertexId id) const { return escaping::shownName(names.nameOf(id)); }

std::string AnswerCheck::edgeName(std::uint64_t ends) const {
  return shown(static_cast<VertexId>(ends >> 32)) + "-" + shown(static_cast<VertexId>(ends));
}

std::string AnswerCheck::findGraphFault() const {
  // The total holds only edges that both ends list, so a graph whose entries are all one-sided
  // also counts as having none.
  if (edges.total() == 0) return "it has no edges";
  std::string fault = oddDegreeFault();
  if (fault.empty() && disagreeing != nullptr) fault = listsFault(*disagreeing);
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
  // An Euler trail that is not closed has exactly two vertices of odd degree, its ends.
  if (odd == 0 || (acceptTrails && odd == 2)) return "";
  if (odd > namedAtMost) named += ", ...";
  return counted(odd, "vertex has", "vertices have") + " odd degree: " + named;
}

std::string AnswerCheck::listsFault(const EdgeMultiset::Pair& pair) const {
  if (pair.loop()) return shown(pair.low()) + " lists itself " + times(pair.atLow) + ", and a loop is listed twice";
  return shown(pair.low()) + " lists " + shown(pair.high()) + " " + times(pair.atLow) + " but " + shown(pair.high()) +
         " lists " + shown(pair.low()) + " " + times(pair.atHigh);
}

// Each part is named by its first vertex in the order of the file.
std::string AnswerCheck::partsFault() const {
  Parts parts(names.size());
  edges.forEachPair([&](const EdgeMultiset::Pair& pair) {
    if (pair.times() > 0) parts.join(pair.low(), pair.high());
  });
  // Indexed by the id of a part's root. Within this method the name hides the function counted().
  std::vector<char> counted(names.size(), 0);
  std::uint64_t partCount = 0;
  std::string named;
  for (std::size_t position = 0; position < solver.Vertices.size(); ++position) {
    const VertexId vertex = solver.Vertices.idAt(position);
    // A vertex without edges need not be visited, so it does not count as a part.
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
  for (std::size_t k = 0; k < edges.inOrder().size() && listed < namedAtMost; ++k) {
    const std::uint64_t ends = edges.inOrder()[k];
    const EdgeMultiset::Pair& pair = *edges.find(static_cast<VertexId>(ends >> 32), static_cast<VertexId>(ends));
    // Parallel edges are named once for each unused one: a pair with 3 edges of which 1 is used
    // appears twice.
    for (std::uint32_t left = pair.times() - pair.used; left > 0 && listed < namedAtMost; --left) {
      named += (listed++ > 0 ? ", " : "") + edgeName(ends);
    }
  }
  if (unused > namedAtMost) named += ", ...";
  return "it leaves " + counted(unused, "edge", "edges") + " unused: " + named;
}

// Not a mere test: a step that passes uses up one of the parallel edges between its ends.
std::string AnswerCheck::stepFault(std::uint64_t step, VertexId from, VertexId to) {
  EdgeMultiset::Pair* const pair = edges.find(from, to);
  if (pair != nullptr && pair->used < pair->times()) {
    ++pair->used;
    return "";
  }
  const std::string where = "step " + std::to_string(step) + ", from " + shown(from) + " to " + shown(to) + ", ";
  if (pair == nullptr) return where + "is not an edge of the graph";
  const std::uint32_t times = pair->times();
  const std::string taken = from == to ? "the loop at " + shown(from) : "the edge " + edgeName(pair->ends);
  // With 2 edges between the ends, a third passage reads "a 3rd time; the graph has it twice". The
  // local variable hides the function times(), hence the `::`.
  return where + "takes " + taken + " a " + ordinal(std::uint64_t{times} + 1) + " time; the graph has it " + ::times(times);
}

// The walk is judged as it is read: nothing of it is kept but its first and its last vertex.
AnswerVerdict AnswerCheck::judge(BufferedInput& answer) {
  AnswerVerdict verdict;
  verdict.fault = graphProblem;
  verdict.graphFault = !graphProblem.empty();
  if (verdict.graphFault) return verdict;
  edges.clearUses();
  WalkReader walk(answer, longestName);
  std::string_view name;
  std::uint64_t count = 0;
  VertexId first = 0, last = 0;
  for (WalkReader::Next next; (next = walk.next(name)) != WalkReader::Next::end;) {
    if (next == WalkReader::Next::zeroByte) {
      verdict.fault = (count == 0 ? std::string("a zero byte comes before its first name")
                                  : "a zero byte follows name " + std::to_string(count)) +
                      "; an answer is text";
      return verdict;
    }
    ++count;
    VertexId id = 0;
    if (!names.find(name, id) || !isVertex[id]) {
      verdict.fault = "name " + std::to_string(count) + ", " + escaping::shownName(name) + ", is not a vertex of the graph";
      return verdict;
    }
    // Step k leads from name k to name k + 1, so the first name makes no step.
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
  // A walk of 5 names takes 4 steps, each using a different edge. The empty walk is answered
  // above, as its count would wrap around here.
  const std::uint64_t used = nameCount - 1;
  if (used < edges.total()) return unusedEdges(used);
  return "";
}
