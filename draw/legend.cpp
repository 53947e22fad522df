#include "legend.h"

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

}  // namespace

Legend legendOf(const Picture& picture) {
  using escaping::shownName;
  Legend legend;
  const std::string title = escaping::displayName(picture.title);
  const std::string start = picture.nodes.empty() ? std::string() : shownName(picture.nodes[0].name);
  const std::size_t failedWalk = picture.walks.empty() ? 0 : picture.walks.size() - 1;
  switch (picture.outcome) {
    case Outcome::eulerCircuit:
      legend.headline = "Euler circuit of " + title + ": " + plural(picture.edges.size(), "edge", "edges") +
                        " from " + start + " (double border), numbered in circuit order";
      break;
    case Outcome::emptyGraph:
      legend.headline = "No Euler circuit in " + title + ": the graph is empty, there is no edge to walk";
      break;
    case Outcome::firstWalkNotClosed:
    case Outcome::laterWalkNotClosed:
      legend.headline = "No Euler circuit in " + title + ": walk " + std::to_string(failedWalk + 1) + " from " +
                        shownName(picture.walks[failedWalk].start) + " did not close, it ended at " +
                        shownName(picture.walks[failedWalk].end);
      break;
    case Outcome::notConnected:
      legend.headline = "No Euler circuit in " + title + ": the graph is not connected, " +
                        plural(picture.unusedEdges, "edge", "edges") + " left unused (grey)";
      break;
    case Outcome::notSearched:
      legend.headline = title + ": not searched";
      break;
  }
  std::size_t numberedBefore = 0;  // the edges of the solution, before those of a walk that did not close
  for (const Picture::Walk& traced : picture.walks) {
    if (traced.closed && !picture.walks.empty() && picture.walks[0].closed) numberedBefore += traced.edges;
  }
  for (std::size_t walk = 0; walk < picture.walks.size(); ++walk) {
    const Picture::Walk& traced = picture.walks[walk];
    std::string line = "walk " + std::to_string(walk + 1) + " from " + shownName(traced.start) + ": " +
                       plural(traced.edges, "edge", "edges") + ", ";
    if (!traced.closed || (walk > 0 && !picture.walks[0].closed)) {
      line += "did not close, ended at " + shownName(traced.end) + " (thick border)";
      // Its edges are in no solution: they are numbered after it, in the order the walk took them.
      if (walk > 0 && traced.edges > 0) line += ", numbered from " + std::to_string(numberedBefore + 1);
    } else if (walk == 0) {
      line += "the first solution";
    } else {
      line += "stitched in at position " + std::to_string(traced.stitchPosition);
    }
    legend.walkLines.push_back(line);
  }

  std::vector<std::string> oneSided;
  std::size_t oneSidedCount = 0;
  for (const Picture::Edge& edge : picture.edges) {
    if (!edge.oneSided) continue;
    if (++oneSidedCount <= namedAtMost) {
      oneSided.push_back(shownName(picture.nodes[edge.tail].name) + " \u2013 " + shownName(picture.nodes[edge.head].name));
    }
  }
  if (oneSidedCount > 0) {
    legend.notes.push_back("dashed, listed at one end only (the repair added the other): " + listed(oneSided, oneSidedCount));
  }

  if (picture.unusedEdges > 0 && picture.outcome != Outcome::notConnected) {
    legend.notes.push_back("grey, left unused: " + plural(picture.unusedEdges, "edge", "edges"));
  }
  if (picture.outcome != Outcome::eulerCircuit && !picture.nodes.empty()) {
    std::vector<std::string> odd;
    std::size_t oddCount = 0;
    for (const Picture::Node& node : picture.nodes) {
      if (node.oddDegree) ++oddCount;
      if (node.oddDegree && odd.size() < namedAtMost) odd.push_back(shownName(node.name));
    }
    legend.notes.push_back(odd.empty() ? "every vertex has an even degree"
                                       : "odd degree (filled): " + listed(odd, oddCount));
  }
  return legend;
}
