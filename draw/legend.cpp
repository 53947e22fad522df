#include "legend.h"

#include <vector>

#include "escaping.h"

namespace {

using Outcome = SearchTrace::Outcome;

constexpr std::size_t namedAtMost = 12;  // names listed in a line of the legend

std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "a, b and c" for the first names of `total`, with how many more there are.
std::string listed(const std::vector<std::string>& names, std::size_t total) {
  const std::size_t shown = total > namedAtMost ? namedAtMost - 1 : total;
  std::string text;
  for (std::size_t k = 0; k < shown; ++k) {
    if (k > 0) text += (k + 1 == total ? " and " : ", ");
    text += names[k];
  }
  if (shown < total) text += " and " + std::to_string(total - shown) + " more";
  return text;
}

// The ends of the Euler trails of a graph without a circuit: its two vertices of odd degree, when
// it has exactly two and every edge lies in one component with them.
struct TrailEnds {
  bool exist = false;
  std::size_t from = 0, to = 0;
};

std::size_t rootOf(std::vector<std::size_t>& parent, std::size_t node) {
  while (parent[node] != node) node = parent[node] = parent[parent[node]];
  return node;
}

TrailEnds trailEnds(const Picture& picture) {
  TrailEnds ends;
  std::vector<std::size_t> odd;
  for (std::size_t node = 0; node < picture.nodes.size() && odd.size() <= 2; ++node) {
    if (picture.nodes[node].oddDegree) odd.push_back(node);
  }
  if (odd.size() != 2 || picture.edges.empty()) return ends;
  std::vector<std::size_t> parent(picture.nodes.size());
  for (std::size_t node = 0; node < parent.size(); ++node) parent[node] = node;
  for (const Picture::Edge& edge : picture.edges) parent[rootOf(parent, edge.tail)] = rootOf(parent, edge.head);
  const std::size_t component = rootOf(parent, odd[0]);
  for (const Picture::Edge& edge : picture.edges) {
    if (rootOf(parent, edge.tail) != component) return ends;
  }
  ends.exist = true;
  ends.from = odd[0];
  ends.to = odd[1];
  return ends;
}

// Whether the first walk took every edge: from one end of the trails to the other, it is one.
bool firstWalkIsTrail(const Picture& picture) {
  return picture.walks.size() == 1 && !picture.walks[0].closed && picture.walks[0].edges == picture.edges.size();
}

// What the headline says of the search's outcome.
std::string headlineOf(const Picture& picture, const TrailEnds& ends, bool trailWalked) {
  using escaping::shownName;
  const std::string title = escaping::displayName(picture.title);
  const std::string start = picture.nodes.empty() ? std::string() : shownName(picture.nodes[0].name);
  const std::size_t failedWalk = picture.walks.empty() ? 0 : picture.walks.size() - 1;
  const std::string from = !ends.exist ? "" : trailWalked ? shownName(picture.nodes[picture.walks[0].start].name) : shownName(picture.nodes[ends.from].name);
  const std::string to = !ends.exist ? "" : trailWalked ? shownName(picture.nodes[picture.walks[0].end].name) : shownName(picture.nodes[ends.to].name);
  const std::string twoOdd = "No Euler circuit in " + title + ": " + from + " and " + to + " have odd degree. ";
  switch (picture.outcome) {
    case Outcome::eulerCircuit:
      return "Euler circuit of " + title + ": " + plural(picture.edges.size(), "edge", "edges") + " from " + start +
             " (double border), numbered in circuit order";
    case Outcome::emptyGraph:
      return "No Euler circuit in " + title + ": the graph is empty, there is no edge to walk";
    case Outcome::firstWalkNotClosed:
    case Outcome::laterWalkNotClosed: {
      const std::string failure = "walk " + std::to_string(failedWalk + 1) + " from " +
                                  shownName(picture.nodes[picture.walks[failedWalk].start].name) + " did not close, it ended at " +
                                  shownName(picture.nodes[picture.walks[failedWalk].end].name);
      if (!ends.exist) return "No Euler circuit in " + title + ": " + failure;
      if (trailWalked) return twoOdd + "Walk 1 is an Euler trail from " + from + " to " + to + ", its edges numbered in order";
      return twoOdd + "An Euler trail runs from " + from + " to " + to + ", but the search found none: " + failure;
    }
    case Outcome::notConnected:
      // As when the search begins at a vertex without edges.
      return ends.exist ? twoOdd + "An Euler trail runs from " + from + " to " + to + ", but the search from " + start +
                              " found none: " + plural(picture.unusedEdges, "edge", "edges") + " left unused (grey)"
                        : "No Euler circuit in " + title + ": the graph is not connected, " +
                              plural(picture.unusedEdges, "edge", "edges") + " left unused (grey)";
    case Outcome::notSearched:
      break;
  }
  return title + ": not searched";
}

// A line for each walk: where it began and ended, and what became of it.
std::vector<std::string> walkLinesOf(const Picture& picture, bool trailWalked) {
  using escaping::shownName;
  std::size_t numberedBefore = 0;  // the edges of the solution, before those of a walk that did not close
  for (const Picture::Walk& traced : picture.walks) {
    if (traced.closed && !picture.walks.empty() && picture.walks[0].closed) numberedBefore += traced.edges;
  }
  std::vector<std::string> lines;
  for (std::size_t walk = 0; walk < picture.walks.size(); ++walk) {
    const Picture::Walk& traced = picture.walks[walk];
    std::string line = "walk " + std::to_string(walk + 1) + " from " + shownName(picture.nodes[traced.start].name) + ": " +
                       plural(traced.edges, "edge", "edges") + ", ";
    if (walk == 0 && trailWalked) {
      line += "an Euler trail, ended at " + shownName(picture.nodes[traced.end].name) + " (thick border)";
    } else if (!traced.closed || (walk > 0 && !picture.walks[0].closed)) {
      line += "did not close, ended at " + shownName(picture.nodes[traced.end].name) + " (thick border)";
      // Its edges are in no solution: they are numbered after it, in the order the walk took them.
      if (walk > 0 && traced.edges > 0) line += ", numbered from " + std::to_string(numberedBefore + 1);
    } else if (walk == 0) {
      line += "the first solution";
    } else {
      line += "stitched in at position " + std::to_string(traced.stitchPosition);
    }
    lines.push_back(line);
  }
  return lines;
}

// The notes under the walks: a word cut into names, the double and grey edges, the odd degrees.
std::vector<std::string> notesOf(const Picture& picture) {
  using escaping::shownName;
  std::vector<std::string> notes;
  // A word cut into names explains the rest of the picture, and comes first.
  if (picture.nameSplit) notes.push_back(nameSplitNote(*picture.nameSplit));
  std::vector<std::string> oneSided;
  std::size_t oneSidedCount = 0;
  for (const Picture::Edge& edge : picture.edges) {
    if (!edge.oneSided) continue;
    if (++oneSidedCount <= namedAtMost) {
      oneSided.push_back(shownName(picture.nodes[edge.tail].name) + " \u2013 " + shownName(picture.nodes[edge.head].name));
    }
  }
  if (oneSidedCount > 0) {
    notes.push_back("double line, listed at one end only (the repair added the other): " + listed(oneSided, oneSidedCount));
  }
  if (picture.unusedEdges > 0 && picture.outcome != Outcome::notConnected) {
    notes.push_back("grey, left unused: " + plural(picture.unusedEdges, "edge", "edges"));
  }
  if (picture.outcome != Outcome::eulerCircuit && !picture.nodes.empty()) {
    std::vector<std::string> odd;
    std::size_t oddCount = 0;
    for (const Picture::Node& node : picture.nodes) {
      if (node.oddDegree) ++oddCount;
      if (node.oddDegree && odd.size() < namedAtMost) odd.push_back(shownName(node.name));
    }
    notes.push_back(odd.empty() ? "every vertex has an even degree" : "odd degree (filled): " + listed(odd, oddCount));
  }
  return notes;
}

}  // namespace

Legend legendOf(const Picture& picture) {
  const TrailEnds ends = trailEnds(picture);
  // A walk that takes every edge starts at one end of the trails and stops at the other.
  const bool trailWalked = ends.exist && firstWalkIsTrail(picture);
  Legend legend;
  legend.headline = headlineOf(picture, ends, trailWalked);
  legend.walkLines = walkLinesOf(picture, trailWalked);
  legend.notes = notesOf(picture);
  return legend;
}
