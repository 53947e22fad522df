#include "graphviz.h"

#ifdef EULERDRAW_GRAPHVIZ

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "drawinggeometry.h"
#include "graphvizcalls.h"
#include "laidout.h"
#include "textbookpictures.h"

using graphvizcalls::Candidate;

std::string Candidate::description() const {
  std::string text = engine;
  if (!start.empty()) text += " start=" + start;
  if (spread != 1) text += ", spread " + std::to_string(spread).substr(0, 3);
  if (routed) text += ", routed";
  if (turn) text += ", turned";
  return text;
}

namespace {

LayoutProgress layoutProgress = nullptr;

// The layouts tried, by the size of the graph, the first the one that -K would give by default:
// circo puts the vertices of a small graph on circles, where no edge passes over a vertex; neato
// from a few starts and sfdp draw it as springs would. Each costs more as the
// graph grows, so fewer are tried.
std::vector<Candidate> candidatesFor(const std::string& first, int vertices, std::size_t edges) {
  std::vector<Candidate> candidates = {{first, "", false}};
  const auto add = [&](const char* engine, const char* start) {
    const Candidate candidate{engine, start, false};
    if (candidate.description() != candidates.front().description()) candidates.push_back(candidate);
  };
  if (edges > searchAtMost) return candidates;
  if (vertices <= circoAtMost && edges <= 100) add("circo", "");
  add("neato", "");
  add("neato", "regular");
  for (const char* seed : {"2", "3", "5", "7", "11", "13", "17", "19", "23", "29", "31", "37"}) {
    if (candidates.size() + 1 >= candidatesAtMost(edges)) break;
    add("neato", seed);
  }
  add("sfdp", "");  // fdp is left out: it lays the same graph out differently from one run to the next
  return candidates;
}

// A textbook shape of the picture, its vertices pinned, as Graphviz is given it.
struct Pinned {
  const TextbookPicture& shape;
  GraphAttributes graph;
};

// A laid-out graph as the geometry sees it, and how it was laid out.
struct Laid {
  graphvizcalls::Layout layout;
  std::vector<geometry::Marks> marks;
  geometry::Counts counts;
  Candidate candidate;
  const Pinned* pinned = nullptr;  // the textbook shape laid out, if it is one

  // A textbook shape's own crossings are the reader's expectation, not a fault of the layout.
  double score() const {
    const bool own = pinned != nullptr && pinned->shape.ownCrossings;
    return 1000.0 * static_cast<double>(counts.misreadings()) + (own ? 0.0 : static_cast<double>(counts.crossings));
  }
  std::string description() const { return pinned != nullptr ? pinned->shape.name : candidate.description(); }
};

// Lays out the graph as `candidate` says, or, for a textbook shape, the graph with its pins.
bool layOut(const GraphAttributes& graph, const Candidate& candidate, const Pinned* pinned, Laid& laid) {
  if (!graphvizcalls::layOut(pinned != nullptr ? pinned->graph : graph, candidate, laid.layout)) return false;
  laid.candidate = candidate;
  laid.pinned = pinned;
  geometry::Drawing& drawing = laid.layout.drawing;
  // The curve runs from the tail, the vertex that the walk left, to the head.
  for (geometry::Edge& drawn : drawing.edges) {
    if (drawn.curve.size() < 2) continue;
    const geometry::Point tail = drawing.vertices[drawn.tail].centre;
    const auto far = [&](const geometry::Point& p) { return std::hypot(p.x - tail.x, p.y - tail.y); };
    if (far(drawn.curve.front()) > far(drawn.curve.back())) std::reverse(drawn.curve.begin(), drawn.curve.end());
  }
  geometry::bendAroundVertices(drawing);
  laid.marks = geometry::placeMarks(drawing);
  laid.counts = geometry::count(drawing, laid.marks);
  return true;
}

// Each edge as the geometry left it, bent round vertices where it was, with its number where it
// placed it, by the graph's index. A numbered edge is drawn in two pieces, the second after the
// first, so that the first ends in the arrowhead that Graphviz draws at the end of an edge's last
// piece: the arrowhead points the way the walk took the edge.
std::vector<graphvizcalls::DrawnEdge> drawnEdges(const Laid& laid) {
  std::vector<graphvizcalls::DrawnEdge> edges(laid.layout.edges.size());
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const geometry::Marks& marks = laid.marks[e];
    const std::vector<geometry::Point>& curve = laid.layout.drawing.edges[e].curve;
    graphvizcalls::DrawnEdge& drawn = edges[laid.layout.edges[e]];
    if (curve.size() < 4) continue;
    if (!marks.labelled) {
      drawn.pieces = {curve};
      continue;
    }
    drawn.pieces = {geometry::section(curve, marks.arrowTip, std::numeric_limits<double>::max()),
                    geometry::section(curve, 0, marks.arrowBase)};
    drawn.arrow = true;
    drawn.arrowTip = geometry::pointAt(curve, marks.arrowTip);
    drawn.labelled = true;
    drawn.label = marks.label;
  }
  return edges;
}

// A drawing that is taller than wide by more than this, and taller than a screen of 1280x720 less
// a legend's room, in points, is turned, as a screen is wider than tall: fitted to the screen, its
// numbers would be too small to read. A smaller one keeps the shape its layout gave it.
constexpr double tallerAtMost = 1.2;
constexpr double screenHeightAtMost = 600;

double aspect(const geometry::Drawing& drawing) {
  const geometry::Box box = geometry::bounds(drawing);
  return (box.right - box.left) / std::max(1.0, box.top - box.bottom);
}

// The angle, in degrees, that Graphviz's normalize is to give the first edge that Graphviz goes
// through, so that the vertices' principal axis lies across; none for a drawing that is not tall,
// or whose first edge is a loop.
std::optional<double> acrossAngle(const geometry::Drawing& drawing) {
  const geometry::Box box = geometry::bounds(drawing);
  const double height = box.top - box.bottom;
  if (drawing.edges.empty() || height <= tallerAtMost * (box.right - box.left) || height <= screenHeightAtMost) {
    return std::nullopt;
  }
  const geometry::Edge& first = drawing.edges.front();
  if (first.tail == first.head) return std::nullopt;
  const geometry::Point tail = drawing.vertices[first.tail].centre, head = drawing.vertices[first.head].centre;
  geometry::Point mean;
  for (const geometry::Vertex& vertex : drawing.vertices) {
    mean.x += vertex.centre.x / static_cast<double>(drawing.vertices.size());
    mean.y += vertex.centre.y / static_cast<double>(drawing.vertices.size());
  }
  double xx = 0, yy = 0, xy = 0;
  for (const geometry::Vertex& vertex : drawing.vertices) {
    const double dx = vertex.centre.x - mean.x, dy = vertex.centre.y - mean.y;
    xx += dx * dx;
    yy += dy * dy;
    xy += dx * dy;
  }
  constexpr double degreesPerRadian = 57.29577951308232;
  const double axis = 0.5 * std::atan2(2 * xy, xx - yy);
  return (std::atan2(head.y - tail.y, head.x - tail.x) - axis) * degreesPerRadian;
}

// Lays `best` out once more turned across, where it is a tall drawing of neato's own, and keeps
// that when it is misread no more often and is wider.
void turnAcross(const GraphAttributes& graph, Laid& best) {
  const std::optional<double> across = acrossAngle(best.layout.drawing);
  if (!across || best.candidate.engine != "neato" || best.pinned != nullptr) return;
  Candidate turned = best.candidate;
  turned.turn = across;
  Laid laid;
  if (layOut(graph, turned, nullptr, laid) && laid.score() <= best.score() &&
      aspect(laid.layout.drawing) > aspect(best.layout.drawing)) {
    best = std::move(laid);
  }
}

// Lays the graph out into `best`: with its own layout alone, or, when `search` is set and no
// vertex is pinned, with each textbook shape of `pinned`, each candidate and then the other
// layouts of `pinned` in turn while the time allows, keeping the first with the fewest
// misreadings and then crossings. Any layout has its straight edges bent round the vertices they
// would pass over; where some still pass over one, a small graph is laid out once more with
// Graphviz's routing; a tall neato drawing is turned across where that is misread no more often.
bool bestLayout(const GraphAttributes& graph, const std::string& layout, bool search, const std::vector<Pinned>& pinned,
                Laid& best) {
  const std::size_t edges = graph.edges();
  // Vertices pinned by a positions file stay where they are only in the layout chosen for them.
  if (!search || graph.pinned()) return layOut(graph, {layout, "", false}, nullptr, best);
  bool found = false;
  std::size_t tried = 0;
  // Returns how many edges of the layout pass over vertices.
  const auto tryOut = [&](const Candidate& candidate, const Pinned* shape) -> std::size_t {
    ++tried;
    const std::string description = shape != nullptr ? shape->shape.name : candidate.description();
    if (layoutProgress != nullptr && !layoutProgress(description, tried) && found) return 0;
    Laid laid;
    if (!layOut(graph, candidate, shape, laid)) return 0;
    const std::size_t over = laid.counts.edgesOverVertices;
    if (!found || laid.score() < best.score()) {
      found = true;
      best = std::move(laid);
    }
    return over;
  };
  // neato keeps every pinned vertex where it is, and only draws the edges: routed round the
  // vertices where a shape's straight edges pass over them, as the wrapping edges of a torus do.
  const auto tryPinned = [&](bool textbook) {
    for (const Pinned& shape : pinned) {
      if (shape.shape.textbook != textbook || (found && best.score() == 0)) continue;
      if (tryOut({"neato", "", false}, &shape) > 0 && edges <= routeAtMost) tryOut({"neato", "", true}, &shape);
    }
  };
  tryPinned(true);
  for (const Candidate& candidate : candidatesFor(layout, static_cast<int>(graph.vertices()), edges)) {
    if (found && best.score() == 0) break;
    tryOut(candidate, nullptr);
  }
  tryPinned(false);
  if (!found) return false;
  // Numbers that find no free place on a crowded layout may find one when it is spread out.
  for (const double spread : {1.4, 1.8}) {
    if (best.counts.misreadings() == 0 || best.pinned != nullptr || best.candidate.engine == "circo" ||
        best.candidate.engine == "sfdp") {
      break;
    }
    Candidate spreadOut = best.candidate;
    spreadOut.spread = spread;
    tryOut(spreadOut, nullptr);
  }
  // Where straight edges of the best still pass over vertices, routing may take them round.
  if (best.counts.edgesOverVertices > 0 && edges <= routeAtMost && best.candidate.engine != "sfdp" && !best.candidate.routed) {
    Candidate routed = best.candidate;
    routed.routed = true;
    tryOut(routed, best.pinned);
  }
  turnAcross(graph, best);
  return true;
}

// Each edge as one line, as the geometry left it, by the graph's index, without number or
// arrowhead.
std::vector<graphvizcalls::DrawnEdge> plainEdges(const Laid& laid) {
  std::vector<graphvizcalls::DrawnEdge> edges(laid.layout.edges.size());
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const std::vector<geometry::Point>& curve = laid.layout.drawing.edges[e].curve;
    if (curve.size() >= 4) edges[laid.layout.edges[e]].pieces = {curve};
  }
  return edges;
}

// The centres of the vertices of `laid`, a line of "X Y" each, in the order of the picture's.
std::string positionsOf(const LaidOut& laid) {
  std::string text;
  char line[64];
  for (const geometry::Vertex& vertex : laid.numbered.layout.drawing.vertices) {
    const int length = std::snprintf(line, sizeof line, "%.17g %.17g\n", vertex.centre.x, vertex.centre.y);
    text.append(line, static_cast<std::size_t>(length));
  }
  return text;
}

}  // namespace

bool withLayout(const Picture& picture, const DotOptions& options, bool search,
                const std::function<bool(const LaidOut&)>& use) {
  const GraphAttributes graph(picture, options);
  // The textbook shapes, each the picture with its vertices pinned where the shape puts them.
  const std::vector<TextbookPicture> shapes =
      search && !graph.pinned() ? textbookPictures(picture, graph.edgeLength()) : std::vector<TextbookPicture>();
  std::vector<Pinned> pinned;
  pinned.reserve(shapes.size());
  for (const TextbookPicture& shape : shapes) pinned.push_back({shape, GraphAttributes(shape.picture, options)});
  Laid laid;
  if (!bestLayout(graph, picture.layout, search, pinned, laid)) return false;
  const geometry::Box bounds = geometry::bounds(laid.layout.drawing);
  const std::string comment = "layout: " + laid.description();
  graphvizcalls::Placement plain{laid.layout, plainEdges(laid), bounds, comment};
  plain.blank = true;
  const LaidOut laidOut{laid.pinned != nullptr ? laid.pinned->graph : graph, laid.candidate,
                        {laid.layout, drawnEdges(laid), bounds, comment}, plain};
  return use(laidOut);
}

bool canRender() { return true; }

void setLayoutProgress(LayoutProgress progress) { layoutProgress = progress; }

std::size_t candidatesAtMost(std::size_t edges) { return edges <= 100 ? 17 : edges <= 300 ? 9 : 4; }

std::string graphvizVersion() { return graphvizcalls::version(); }

Rendering render(const Picture& picture, const DotOptions& options, const std::string& format, double timeLimit,
                 bool search, bool positions) {
  // With the positions, the output begins with their length, a line feed and them.
  Rendering rendering = graphvizcalls::isolated(picture.layout, timeLimit, [&](std::string& output) {
    return withLayout(picture, options, search, [&](const LaidOut& laid) {
      if (!graphvizcalls::render(laid.graph, laid.candidate, laid.numbered, format, output)) return false;
      if (positions) {
        const std::string centres = positionsOf(laid);
        output.insert(0, std::to_string(centres.size()) + '\n' + centres);
      }
      return true;
    });
  });
  if (positions && rendering.failure.empty()) {
    const std::size_t lineFeed = rendering.output.find('\n');
    const std::size_t length = std::strtoul(rendering.output.c_str(), nullptr, 10);
    rendering.positions = rendering.output.substr(lineFeed + 1, length);
    rendering.output.erase(0, lineFeed + 1 + length);
  }
  return rendering;
}

#else

bool canRender() { return false; }

void setLayoutProgress(LayoutProgress) {}

std::size_t candidatesAtMost(std::size_t) { return 1; }

std::string graphvizVersion() { return ""; }

Rendering render(const Picture&, const DotOptions&, const std::string&, double, bool, bool) {
  Rendering rendering;
  rendering.failure = "this eulerdraw was built without Graphviz and writes DOT only";
  return rendering;
}

#endif
