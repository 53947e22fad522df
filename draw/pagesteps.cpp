#include "pagesteps.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <utility>

namespace {

using Kind = PageStep::Kind;

// Collects the steps, each taking the narration from where the one before it stopped.
class StepList {
 public:
  void add(Kind kind, std::size_t endLine, std::size_t walk = noWalk, std::size_t taken = 0, std::size_t index = 0) {
    PageStep step;
    step.kind = kind;
    step.firstLine = line;
    step.endLine = endLine < line ? line : endLine;
    step.walk = walk;
    step.taken = taken;
    step.inSolution = inSolution;
    step.index = index;
    line = step.endLine;
    steps.push_back(step);
  }
  std::size_t line = 0;
  std::size_t inSolution = 0;
  std::vector<PageStep> steps;
};

}  // namespace

std::vector<std::string_view> narrationLines(std::string_view narration) {
  std::vector<std::string_view> lines;
  while (!narration.empty()) {
    const std::size_t end = narration.find('\n');
    lines.push_back(narration.substr(0, end));
    narration.remove_prefix(end == std::string_view::npos ? narration.size() : end + 1);
  }
  return lines;
}

std::vector<PageStep> pageSteps(const SearchTrace& trace, std::size_t narrationLines) {
  StepList steps;
  for (std::size_t k = 0; k < trace.linesRead.size(); ++k) steps.add(Kind::read, trace.linesRead[k].linesAfter, noWalk, 0, k);
  steps.add(Kind::report, trace.linesReported);
  steps.add(Kind::lists, trace.linesListed);
  for (std::size_t walk = 0; walk < trace.walks.size(); ++walk) {
    const SearchTrace::Walk& traced = trace.walks[walk];
    const std::size_t length = traced.vertices.size() - 1;
    steps.add(walk == 0 ? Kind::begin : Kind::examine, traced.linesAtStart, walk, 0, traced.stitchPosition);
    for (std::size_t taken = 1; taken <= length; ++taken) {
      // The narration lists a closed walk but the first once it has been made.
      const bool listed = taken == length && walk > 0 && traced.closed;
      steps.add(Kind::edge, listed ? traced.linesListed : steps.line, walk, taken);
    }
    // The first walk is the solution from then on, whether it closed or not: the solver copies
    // it out as the circuit when it did not.
    if (walk == 0) steps.inSolution = 1;
    if (walk > 0 && traced.closed) {
      steps.inSolution = walk + 1;
      steps.add(Kind::stitch, traced.linesStitched, walk, length, traced.stitchPosition);
    }
  }
  const std::size_t last = trace.walks.empty() ? noWalk : trace.walks.size() - 1;
  steps.add(Kind::outcome, narrationLines, last, last == noWalk ? 0 : trace.walks[last].vertices.size() - 1);
  return steps.steps;
}

namespace {

// An entry of the solution, with the edge that leaves it for the next entry.
struct SolutionEntry {
  std::size_t vertex, vertexSince, edge, edgeSince;
};

}  // namespace

// Each closed walk after the first takes the place of the vertex at its stitch position: that
// entry leaves by the walk's first edge, and the walk's last vertex by the edge that left the
// entry before. The examination that finds the stitch positions only moves forward, and so does
// the cursor here; it starts again from the beginning should a position lie behind it.
StitchedSolution stitchedSolution(const SearchTrace& trace, const Picture& picture) {
  std::list<SolutionEntry> solution;
  auto cursor = solution.begin();
  std::size_t cursorPosition = 0;
  for (std::size_t walk = 0; walk < trace.walks.size(); ++walk) {
    const SearchTrace::Walk& traced = trace.walks[walk];
    const std::vector<std::size_t>& edges = picture.walkEdges[walk];
    if (walk > 0 && !traced.closed) break;
    if (walk == 0) {
      for (std::size_t k = 0; k < traced.vertices.size(); ++k) {
        solution.push_back({traced.vertices[k], 1, k < edges.size() ? edges[k] : noEdge, 1});
      }
      cursor = solution.begin();
      continue;
    }
    if (traced.stitchPosition < cursorPosition) {
      cursor = solution.begin();
      cursorPosition = 0;
    }
    for (; cursorPosition < traced.stitchPosition && cursor != solution.end(); ++cursorPosition) ++cursor;
    if (cursor == solution.end()) break;
    const std::size_t edgeBefore = cursor->edge, edgeBeforeSince = cursor->edgeSince;
    cursor->edge = edges.empty() ? edgeBefore : edges[0];
    cursor->edgeSince = edges.empty() ? edgeBeforeSince : walk + 1;
    auto at = std::next(cursor);
    for (std::size_t k = 1; k < traced.vertices.size(); ++k) {
      const bool last = k == edges.size();
      solution.insert(at, {traced.vertices[k], walk + 1, last ? edgeBefore : edges[k], last ? edgeBeforeSince : walk + 1});
    }
  }
  StitchedSolution stitched;
  for (const SolutionEntry& entry : solution) {
    stitched.vertices.push_back(entry.vertex);
    stitched.vertexSince.push_back(entry.vertexSince);
    if (entry.edge == noEdge) continue;
    stitched.edges.push_back(entry.edge);
    stitched.edgeSince.push_back(entry.edgeSince);
  }
  return stitched;
}

namespace {

// The entries of one list by name, each name's in their order, and for each name how many of its
// first entries are removed: the next to remove is the first remaining one.
class EntriesByName {
 public:
  explicit EntriesByName(const std::vector<std::size_t>& neighbors) : neighbors(&neighbors), removed(neighbors.size(), 0) {
    order.resize(neighbors.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return neighbors[a] < neighbors[b]; });
  }

  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  // The position of the first remaining entry of `name`, which is removed; none when it has none.
  std::size_t removeFirst(std::size_t name) {
    const auto group = std::lower_bound(order.begin(), order.end(), name,
                                        [&](std::size_t position, std::size_t sought) { return (*neighbors)[position] < sought; });
    const std::size_t start = static_cast<std::size_t>(group - order.begin());
    if (start == order.size() || (*neighbors)[order[start]] != name) return none;
    std::size_t& gone = removed[start];
    if (start + gone == order.size() || (*neighbors)[order[start + gone]] != name) return none;
    return order[start + gone++];
  }

 private:
  const std::vector<std::size_t>* neighbors;
  std::vector<std::size_t> order;    // the positions of the list, by name and then by position
  std::vector<std::size_t> removed;  // at the first position of each name in `order`
};

}  // namespace

std::vector<std::vector<std::size_t>> removingEdges(const SearchTrace& trace, const Picture& picture) {
  std::vector<std::vector<std::size_t>> removing;
  std::vector<EntriesByName> entries;
  for (const SearchTrace::Vertex& vertex : trace.vertices) {
    removing.emplace_back(vertex.neighbors.size(), noEdge);
    entries.emplace_back(vertex.neighbors);
  }
  for (std::size_t walk = 0; walk < trace.walks.size(); ++walk) {
    const std::vector<std::size_t>& vertices = trace.walks[walk].vertices;
    for (std::size_t step = 0; step + 1 < vertices.size(); ++step) {
      const std::size_t tail = vertices[step], head = vertices[step + 1];
      for (const auto& [list, name] : {std::pair(tail, head), std::pair(head, tail)}) {
        const std::size_t position = entries[list].removeFirst(name);
        if (position != EntriesByName::none) removing[list][position] = picture.walkEdges[walk][step];
      }
    }
  }
  return removing;
}
