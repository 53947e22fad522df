#include "picture.h"

#include <cstdint>
#include <cstring>
#include <list>
#include <ostream>
#include <unordered_map>
#include <utility>

#include "escaping.h"
#include "nametable.h"

namespace {

using Outcome = SearchTrace::Outcome;

// Okabe and Ito's palette, without its yellow, which is too pale for lines and is the fill of the
// vertices of odd degree instead.
const char* const palette[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#000000"};
const char* const oddFill = "#F0E442";
const char* const unusedColour = "#A0A0A0";
constexpr std::size_t namedAtMost = 12;  // names listed in a line of the legend

std::uint64_t pairKey(std::size_t u, std::size_t v) {
  if (u > v) std::swap(u, v);
  return (static_cast<std::uint64_t>(u) << 32) | static_cast<std::uint64_t>(v);
}

// Pairs are hashed under the process's secret key, as the solver hashes names: a file chooses
// which vertices are joined, and under the standard library's hash of a number, the number
// itself, it could choose pairs that all fall into one bucket.
struct PairHash {
  std::size_t operator()(std::uint64_t key) const {
    char bytes[sizeof key];
    std::memcpy(bytes, &key, sizeof key);
    return static_cast<std::size_t>(hashName(std::string_view(bytes, sizeof bytes), HashKey::ofThisProcess()));
  }
};

// The edges between two vertices, as the lists after the repair give them: as many as the fuller
// side lists (a loop stands twice in its list per edge), each used at most once by the walks. As
// many of them as the repair added entries are dashed; parallel edges are alike, so which of them
// is the dashed one does not matter.
struct VertexPair {
  std::size_t fromLower = 0, fromHigher = 0;  // entries in the list of each end
  std::size_t unused = 0;
  std::size_t oneSidedLeft = 0;  // entries the repair added, not yet given to an edge
  bool takeOneSided() {
    if (oneSidedLeft == 0) return false;
    --oneSidedLeft;
    return true;
  }
};

class PictureBuilder {
 public:
  PictureBuilder(const SearchTrace& trace, Picture& picture) : trace(trace), picture(picture) {}

  void build() {
    addNodes();
    countPairs();
    numberWalks();
    addUnusedEdges();
  }

 private:
  // The nodes are the trace's vertices, in their order: a vertex's position is its node.
  void addNodes() {
    picture.nodes.reserve(trace.vertices.size());
    for (const SearchTrace::Vertex& vertex : trace.vertices) {
      Picture::Node& node = picture.nodes.emplace_back();
      node.name = vertex.name;
      node.oddDegree = vertex.neighbors.size() % 2 != 0;
    }
    if (!picture.nodes.empty()) picture.nodes[0].start = true;
  }

  void countPairs() {
    for (std::size_t u = 0; u < trace.vertices.size(); ++u) {
      const SearchTrace::Vertex& vertex = trace.vertices[u];
      for (std::size_t k = 0; k < vertex.neighbors.size(); ++k) {
        const std::size_t v = vertex.neighbors[k];
        const auto [place, added] = pairs.try_emplace(pairKey(u, v));
        if (added) pairOrder.push_back(place->first);
        VertexPair& pair = place->second;
        ++(u <= v ? pair.fromLower : pair.fromHigher);
        if (k >= vertex.neighbors.size() - vertex.addedByRepair) ++pair.oneSidedLeft;
      }
    }
    for (auto& [key, pair] : pairs) {
      const bool loop = (key >> 32) == (key & 0xFFFFFFFFu);
      pair.unused = loop ? (pair.fromLower + 1) / 2 : std::max(pair.fromLower, pair.fromHigher);
    }
  }

  void addEdge(std::size_t walk, std::size_t step) {
    const std::vector<std::size_t>& vertices = trace.walks[walk].vertices;
    Picture::Edge edge;
    edge.tail = vertices[step];
    edge.head = vertices[step + 1];
    edge.number = picture.edges.size() + 1;
    edge.walk = walk;
    VertexPair& pair = pairs[pairKey(edge.tail, edge.head)];
    if (pair.unused > 0) --pair.unused;
    edge.oneSided = pair.takeOneSided();
    picture.walkEdges[walk][step] = picture.edges.size();
    picture.edges.push_back(edge);
  }

  // The solution is rebuilt walk by walk: each closed walk after the first takes the place of the
  // vertex at its stitch position, so its steps go in before the step that left that vertex. The
  // scan that made the stitches only moves forward, and so does the cursor here.
  void numberWalks() {
    using Step = std::pair<std::size_t, std::size_t>;  // walk, step within it
    std::list<Step> solution;
    const std::vector<SearchTrace::Walk>& walks = trace.walks;
    const bool firstClosed = !walks.empty() && walks[0].closed;
    auto cursor = solution.end();
    std::size_t cursorPosition = 0;
    for (std::size_t walk = 0; walk < walks.size(); ++walk) {
      const SearchTrace::Walk& traced = walks[walk];
      picture.walkEdges.emplace_back(traced.vertices.size() - 1);
      picture.walks.push_back(Picture::Walk{picture.nodes[traced.vertices.front()].name,
                                            picture.nodes[traced.vertices.back()].name, traced.vertices.size() - 1,
                                            traced.closed, traced.stitchPosition});
      if (!traced.closed || !firstClosed) {
        picture.nodes[traced.vertices.back()].endOfWalk = walk;
        continue;
      }
      if (walk == 0) {
        for (std::size_t step = 0; step + 1 < traced.vertices.size(); ++step) solution.emplace_back(walk, step);
        cursor = solution.begin();
        continue;
      }
      while (cursorPosition < traced.stitchPosition && cursor != solution.end()) {
        ++cursor;
        ++cursorPosition;
      }
      auto inserted = cursor;
      for (std::size_t step = traced.vertices.size() - 1; step-- > 0;) inserted = solution.insert(inserted, Step(walk, step));
      cursor = inserted;
    }
    for (const Step& step : solution) addEdge(step.first, step.second);
    // A walk that did not close is in no solution: its edges follow, in the order it took them.
    for (std::size_t walk = 0; walk < walks.size(); ++walk) {
      if (walks[walk].closed && firstClosed) continue;
      for (std::size_t step = 0; step + 1 < walks[walk].vertices.size(); ++step) addEdge(walk, step);
    }
  }

  void addUnusedEdges() {
    for (const std::uint64_t key : pairOrder) {
      VertexPair& pair = pairs[key];
      for (std::size_t k = 0; k < pair.unused; ++k) {
        Picture::Edge edge;
        edge.tail = static_cast<std::size_t>(key >> 32);
        edge.head = static_cast<std::size_t>(key & 0xFFFFFFFFu);
        edge.oneSided = pair.takeOneSided();
        picture.edges.push_back(edge);
      }
      picture.unusedEdges += pair.unused;
    }
  }

  const SearchTrace& trace;
  Picture& picture;
  std::unordered_map<std::uint64_t, VertexPair, PairHash> pairs;
  std::vector<std::uint64_t> pairOrder;  // in the order the lists first name them
};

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

void writeNode(const Picture::Node& node, const std::string& shown, std::size_t index, bool id, std::ostream& out) {
  using escaping::quoted;
  out << "  v" << index << " [";
  if (id) out << "id=n" << index << ", ";
  out << "label=" << quoted(escaping::labelValue(shown));
  if (node.start) out << ", peripheries=2";
  if (node.oddDegree) out << ", fillcolor=" << quoted(oddFill);
  if (node.endOfWalk != Picture::noWalk) {
    out << ", color=" << quoted(walkColour(node.endOfWalk)) << ", penwidth=4";
  }
  out << "];\n";
}

void writeEdge(const Picture::Edge& edge, std::size_t index, bool id, std::ostream& out) {
  using escaping::quoted;
  out << "  v" << edge.tail << " -- v" << edge.head << " [";
  if (id) out << "id=e" << index << ", ";
  if (edge.number == 0) {
    out << "color=" << quoted(unusedColour);
  } else {
    const char* const colour = walkColour(edge.walk);
    out << "label=" << quoted(std::to_string(edge.number)) << ", color=" << quoted(colour) << ", fontcolor=" << quoted(colour);
  }
  if (edge.oneSided) out << ", style=dashed";
  out << "];\n";
}

// Two columns: the texts, aligned left, in the second; before each walk's line, in the first, a
// bar in the walk's colour. No text spans both columns, since Graphviz would share out its width
// between them and part the bars from their lines. The bar is a cell, not a text such as a line of
// box-drawing characters, which Graphviz would measure with other fonts than the viewer's.
void writeLegend(const Picture& picture, std::ostream& out) {
  using escaping::htmlText;
  const Legend legend = legendOf(picture);
  out << "  label=<<table border=\"0\" cellborder=\"0\" cellspacing=\"3\" cellpadding=\"1\">\n"
      << "    <tr><td></td><td align=\"left\"><b>" << htmlText(legend.headline) << "</b></td></tr>\n";
  for (std::size_t walk = 0; walk < legend.walkLines.size(); ++walk) {
    out << "    <tr><td width=\"28\" height=\"4\" fixedsize=\"true\" bgcolor=\"" << walkColour(walk)
        << "\"></td><td align=\"left\">" << htmlText(legend.walkLines[walk]) << "</td></tr>\n";
  }
  for (const std::string& note : legend.notes) {
    out << "    <tr><td></td><td align=\"left\">" << htmlText(note) << "</td></tr>\n";
  }
  out << "  </table>>;\n";
}

}  // namespace

Picture makePicture(const SearchTrace& trace, const std::string& title) {
  Picture picture;
  picture.title = title;
  picture.outcome = trace.outcome;
  PictureBuilder(trace, picture).build();
  picture.layout = defaultLayout(picture);
  return picture;
}

std::string defaultLayout(const Picture& picture) {
  // neato draws a small graph as one would on the board; its cost grows with the square of the
  // vertices, so larger graphs go to the multilevel sfdp.
  return picture.nodes.size() <= 200 ? "neato" : "sfdp";
}

const char* walkColour(std::size_t walk) { return palette[walk % (sizeof palette / sizeof palette[0])]; }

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

void writeDot(const Picture& picture, std::ostream& out, const DotOptions& options) {
  // Circles suit names of a letter or two; longer names would blow theirs up, so every vertex of
  // such a graph is an ellipse instead, with longer edges between the wider shapes.
  std::vector<std::string> shownNames;
  shownNames.reserve(picture.nodes.size());
  bool longNames = false;
  for (const Picture::Node& node : picture.nodes) {
    shownNames.push_back(escaping::shownName(node.name));
    longNames = longNames || shownNames.back().size() > 3;
  }
  // Scaling removes overlaps and keeps the shape of the layout and the lengths of its edges; for
  // the large graphs that go to sfdp, its own overlap removal is the faster. Edges are straight,
  // parallel ones bowed apart: routing them around the vertices takes minutes for a graph of a
  // few hundred edges, and the Graphviz of Debian 12 (2.43) can crash in it. nodesep sets how far apart they bow.
  const char* const overlap = picture.layout == "sfdp" ? "prism" : "scale";
  out << "graph eulerdraw {\n"
      << "  graph [layout=" << escaping::quoted(picture.layout) << ", overlap=" << overlap
      << ", splines=false, outputorder=edgesfirst, pad=0.3, fontname=\"Helvetica\", fontsize=14, labelloc=b, "
         "labeljust=l, nodesep=0.5];\n"
      << "  node [shape=" << (longNames ? "ellipse" : "circle")
      << ", style=filled, fillcolor=white, fontname=\"Helvetica\", fontsize=14, margin=0.04];\n"
      << "  edge [penwidth=2, len=" << (longNames ? "2.2" : "1.4") << ", fontname=\"Helvetica-Bold\", fontsize=13];\n";
  for (std::size_t index = 0; index < picture.nodes.size(); ++index) {
    writeNode(picture.nodes[index], shownNames[index], index, options.ids, out);
  }
  for (std::size_t index = 0; index < picture.edges.size(); ++index) {
    writeEdge(picture.edges[index], index, options.ids, out);
  }
  if (options.legend) writeLegend(picture, out);
  out << "}\n";
}
