#include "graphviz.h"

#ifdef EULERDRAW_GRAPHVIZ

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <unordered_map>
#include <vector>

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include "drawinggeometry.h"
#include "system.h"

namespace {

// One context serves the whole process and is never freed: its text layout keeps the name of the
// last font in a static of its own, which a second context would read after the first had freed
// it. Layouts use it only in the child process that render() makes, which ends after one.
GVC_t* context() {
  static GVC_t* const theContext = gvContext();
  return theContext;
}

// Sets the resolution of a bitmap of the laid-out `graph` so that it has at most about
// bitmapPixelLimit pixels, and says so when that lowers it.
void fitBitmap(Agraph_t* graph) {
  constexpr double pointsPerInch = 72;
  const double dpi = GD_drawing(graph)->dpi > 0 ? GD_drawing(graph)->dpi : 96;  // 96: the PNG renderer's own
  const char* const padText = agget(graph, const_cast<char*>("pad"));
  const double pad = padText != nullptr && *padText != '\0' ? std::atof(padText) : 4 / pointsPerInch;  // inches
  const boxf box = GD_bb(graph);
  const double width = ((box.UR.x - box.LL.x) / pointsPerInch + 2 * pad) * dpi;
  const double height = ((box.UR.y - box.LL.y) / pointsPerInch + 2 * pad) * dpi;
  if (width * height <= bitmapPixelLimit) return;
  const double scale = std::sqrt(bitmapPixelLimit / (width * height));
  GD_drawing(graph)->dpi = dpi * scale;
  std::fprintf(stderr,
               "eulerdraw: the picture would be %.0fx%.0f pixels, more than the %.0f million that eulerdraw "
               "renders; scaled down to %.0fx%.0f\n",
               width, height, bitmapPixelLimit / 1e6, width * scale, height * scale);
}

// The numbers of the edges on a white ground, as an HTML-like label: a text label has none, and
// would let the lines that it stands on run through its digits.
void whiteGroundLabels(Agraph_t* graph) {
  Agsym_t* const label = agattr(graph, AGEDGE, const_cast<char*>("label"), const_cast<char*>(""));
  for (Agnode_t* node = agfstnode(graph); node != nullptr; node = agnxtnode(graph, node)) {
    for (Agedge_t* edge = agfstout(graph, node); edge != nullptr; edge = agnxtout(graph, edge)) {
      const std::string number = agxget(edge, label);
      if (number.empty()) continue;
      std::string html = "<table border=\"0\" cellborder=\"0\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=\"white\">"
                         "<tr><td>" + number + "</td></tr></table>";
      char* const value = agstrdup_html(graph, &html[0]);
      agxset(edge, label, value);
      agstrfree(graph, value);
    }
  }
}

// One way of laying a graph out that the search tries.
struct Candidate {
  std::string engine;
  std::string start;  // neato's and fdp's start, a seed; empty for their own
  bool routed = false;
  double spread = 1;  // the edges' length as a multiple of the one in the DOT

  std::string description() const {
    std::string text = engine;
    if (!start.empty()) text += " start=" + start;
    if (spread != 1) text += ", spread " + std::to_string(spread).substr(0, 3);
    if (routed) text += ", routed";
    return text;
  }
};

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

void prepare(Agraph_t* graph, const Candidate& candidate) {
  // gvLayout() takes the engine that the graph names over the one it is given.
  agsafeset(graph, const_cast<char*>("layout"), const_cast<char*>(candidate.engine.c_str()), const_cast<char*>(""));
  agsafeset(graph, const_cast<char*>("overlap"), const_cast<char*>(candidate.engine == "sfdp" ? "prism" : "scale"),
            const_cast<char*>(""));
  agsafeset(graph, const_cast<char*>("splines"), const_cast<char*>(candidate.routed ? "true" : "false"),
            const_cast<char*>(""));
  if (candidate.spread != 1) {
    Agsym_t* const len = agattr(graph, AGEDGE, const_cast<char*>("len"), nullptr);
    for (Agnode_t* node = agfstnode(graph); len != nullptr && node != nullptr; node = agnxtnode(graph, node)) {
      for (Agedge_t* edge = agfstout(graph, node); edge != nullptr; edge = agnxtout(graph, edge)) {
        std::string longer = std::to_string(std::atof(agxget(edge, len)) * candidate.spread);
        agxset(edge, len, &longer[0]);
      }
    }
  }
  if (!candidate.start.empty()) {
    agsafeset(graph, const_cast<char*>("start"), const_cast<char*>(candidate.start.c_str()), const_cast<char*>(""));
  }
  whiteGroundLabels(graph);
}

// A laid-out graph as the geometry sees it, and its edges in the same order.
struct Laid {
  Agraph_t* graph = nullptr;
  std::vector<Agedge_t*> edges;
  geometry::Drawing drawing;
  std::vector<geometry::Marks> marks;
  geometry::Counts counts;
  Candidate candidate;

  double score() const { return 1000.0 * static_cast<double>(counts.misreadings()) + static_cast<double>(counts.crossings); }
};

void readLayout(Laid& laid) {
  constexpr double pointsPerInch = 72;
  std::unordered_map<Agnode_t*, std::size_t> index;
  for (Agnode_t* node = agfstnode(laid.graph); node != nullptr; node = agnxtnode(laid.graph, node)) {
    index.emplace(node, laid.drawing.vertices.size());
    geometry::Vertex vertex;
    vertex.centre = {ND_coord(node).x, ND_coord(node).y};
    vertex.rx = ND_width(node) * pointsPerInch / 2;
    vertex.ry = ND_height(node) * pointsPerInch / 2;
    laid.drawing.vertices.push_back(vertex);
  }
  for (Agnode_t* node = agfstnode(laid.graph); node != nullptr; node = agnxtnode(laid.graph, node)) {
    for (Agedge_t* edge = agfstout(laid.graph, node); edge != nullptr; edge = agnxtout(laid.graph, edge)) {
      geometry::Edge drawn;
      drawn.tail = index[agtail(edge)];
      drawn.head = index[aghead(edge)];
      if (ED_spl(edge) != nullptr) {
        for (int k = 0; k < ED_spl(edge)->size; ++k) {
          const bezier& piece = ED_spl(edge)->list[k];
          for (int p = drawn.curve.empty() ? 0 : 1; p < piece.size; ++p) drawn.curve.push_back({piece.list[p].x, piece.list[p].y});
        }
      }
      // The curve runs from the tail, the vertex that the walk left, to the head.
      if (drawn.curve.size() >= 2) {
        const geometry::Point tail = laid.drawing.vertices[drawn.tail].centre;
        const auto far = [&](const geometry::Point& p) { return std::hypot(p.x - tail.x, p.y - tail.y); };
        if (far(drawn.curve.front()) > far(drawn.curve.back())) std::reverse(drawn.curve.begin(), drawn.curve.end());
      }
      if (ED_label(edge) != nullptr) {
        drawn.labelWidth = ED_label(edge)->dimen.x;
        drawn.labelHeight = ED_label(edge)->dimen.y;
      }
      laid.edges.push_back(edge);
      laid.drawing.edges.push_back(std::move(drawn));
    }
  }
  geometry::bendAroundVertices(laid.drawing);
  laid.marks = geometry::placeMarks(laid.drawing);
  laid.counts = geometry::count(laid.drawing, laid.marks);
}

bool layOut(const std::string& dot, const Candidate& candidate, Laid& laid) {
  laid.graph = agmemread(dot.c_str());
  if (laid.graph == nullptr) return false;
  laid.candidate = candidate;
  prepare(laid.graph, candidate);
  if (gvLayout(context(), laid.graph, candidate.engine.c_str()) != 0) {
    agclose(laid.graph);
    laid.graph = nullptr;
    return false;
  }
  readLayout(laid);
  return true;
}

void release(Laid& laid) {
  if (laid.graph == nullptr) return;
  gvFreeLayout(context(), laid.graph);
  agclose(laid.graph);
  laid.graph = nullptr;
}

pointf pointfOf(const geometry::Point& point) { return pointf{point.x, point.y}; }

bezier pieceOf(const std::vector<geometry::Point>& points) {
  bezier piece{};
  piece.size = static_cast<int>(points.size());
  piece.list = static_cast<pointf*>(std::malloc(points.size() * sizeof(pointf)));
  for (std::size_t k = 0; k < points.size(); ++k) piece.list[k] = pointfOf(points[k]);
  return piece;
}

// Draws each edge as the geometry left it, bent round vertices where it was, and puts the numbers
// where it placed them. A numbered edge is drawn in two pieces, the second after the first, so
// that the first ends in the arrowhead that Graphviz draws at the end of an edge's last piece: the
// arrowhead points the way the walk took the edge.
void applyMarks(Laid& laid) {
  agattr(laid.graph, AGEDGE, const_cast<char*>("arrowsize"), const_cast<char*>("1.1"));
  for (std::size_t e = 0; e < laid.edges.size(); ++e) {
    const geometry::Marks& marks = laid.marks[e];
    Agedge_t* const edge = laid.edges[e];
    const std::vector<geometry::Point>& curve = laid.drawing.edges[e].curve;
    if (ED_spl(edge) == nullptr || curve.size() < 4) continue;
    splines* const spl = ED_spl(edge);
    for (int k = 0; k < spl->size; ++k) std::free(spl->list[k].list);
    std::free(spl->list);
    if (!marks.labelled || ED_label(edge) == nullptr) {
      spl->list = static_cast<bezier*>(std::malloc(sizeof(bezier)));
      spl->size = 1;
      spl->list[0] = pieceOf(curve);
      continue;
    }
    spl->list = static_cast<bezier*>(std::malloc(2 * sizeof(bezier)));
    spl->size = 2;
    spl->list[0] = pieceOf(geometry::section(curve, marks.arrowTip, std::numeric_limits<double>::max()));
    spl->list[1] = pieceOf(geometry::section(curve, 0, marks.arrowBase));
    spl->list[1].eflag = 1;  // Graphviz's normal arrowhead
    spl->list[1].ep = pointfOf(geometry::pointAt(curve, marks.arrowTip));
    ED_label(edge)->pos = pointfOf(marks.label);
    ED_label(edge)->set = TRUE;
  }
  // A bent edge may reach past the box that the layout drew around the graph.
  const geometry::Box box = geometry::bounds(laid.drawing);
  boxf& bb = GD_bb(laid.graph);
  bb.LL.x = std::min(bb.LL.x, box.left);
  bb.LL.y = std::min(bb.LL.y, box.bottom);
  bb.UR.x = std::max(bb.UR.x, box.right);
  bb.UR.y = std::max(bb.UR.y, box.top);
}

// Lays the graph out into `best`: with `layout` alone, or, when `search` is set and no vertex is
// pinned, with each candidate in turn while the time allows, keeping the one with the fewest
// misreadings and then crossings. Any layout has its straight edges bent round the vertices they
// would pass over; where some still pass over one, a small graph is laid out once more with
// Graphviz's routing.
bool bestLayout(const std::string& dot, const std::string& layout, bool search, Laid& best) {
  Agraph_t* const parsed = agmemread(dot.c_str());
  if (parsed == nullptr) return false;
  const int vertices = agnnodes(parsed);
  const std::size_t edges = static_cast<std::size_t>(agnedges(parsed));
  // Vertices pinned by a positions file stay where they are only in the layout chosen for them.
  const bool pinned = agattr(parsed, AGNODE, const_cast<char*>("pos"), nullptr) != nullptr;
  agclose(parsed);
  if (!search || pinned) return layOut(dot, {layout, "", false}, best);
  // Each candidate is laid out and scored, then freed; the best is laid out once more at the end,
  // so that the context has last laid out the graph it renders, as Graphviz expects.
  bool found = false;
  Candidate chosen;
  double lowest = 0;
  geometry::Counts counts;
  const auto tryOut = [&](const Candidate& candidate) {
    Laid laid;
    if (!layOut(dot, candidate, laid)) return;
    if (!found || laid.score() < lowest) {
      found = true;
      chosen = candidate;
      lowest = laid.score();
      counts = laid.counts;
    }
    release(laid);
  };
  for (const Candidate& candidate : candidatesFor(layout, vertices, edges)) {
    if (found && lowest == 0) break;
    tryOut(candidate);
  }
  if (!found) return false;
  // Numbers that find no free place on a crowded layout may find one when it is spread out.
  for (const double spread : {1.4, 1.8}) {
    if (counts.misreadings() == 0 || chosen.engine == "circo" || chosen.engine == "sfdp") break;
    Candidate spreadOut = chosen;
    spreadOut.spread = spread;
    tryOut(spreadOut);
  }
  // Where straight edges of the best still pass over vertices, routing may take them round.
  if (counts.edgesOverVertices > 0 && edges <= routeAtMost && chosen.engine != "sfdp") {
    Candidate routed = chosen;
    routed.routed = true;
    tryOut(routed);
  }
  return layOut(dot, chosen, best);
}

// Runs in the child process, where what Graphviz says goes to standard error, which render() reads.
bool layOutAndRender(const std::string& dot, const std::string& layout, bool search, const std::string& format,
                     std::string& output) {
  // The tests make the child die here, as Graphviz might.
  if (const char* const signal = std::getenv("EULERDRAW_TEST_KILL_LAYOUT")) std::raise(std::atoi(signal));
  agseterr(AGWARN);
  Laid laid;
  if (!bestLayout(dot, layout, search, laid)) return false;
  applyMarks(laid);
  const std::string comment = "layout: " + laid.candidate.description();
  agsafeset(laid.graph, const_cast<char*>("comment"), const_cast<char*>(comment.c_str()), const_cast<char*>(""));
  if (format == "png") fitBitmap(laid.graph);
  bool rendered = false;
  char* data = nullptr;
  unsigned int length = 0;
  if (gvRenderData(context(), laid.graph, format.c_str(), &data, &length) == 0 && data != nullptr) {
    output.assign(data, length);
    rendered = true;
  }
  gvFreeRenderData(data);
  release(laid);
  return rendered;
}

// Takes the last line off `text` and returns it, without its line feed.
std::string takeLastLine(std::string& text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t start = text.rfind('\n') + 1;  // 0 when there is a single line
  std::string line = text.substr(start);
  text.erase(start);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty()) text += '\n';
  return line;
}

// Why the child did not draw, in words. The last line that it wrote, which says it where the child
// could, moves from its messages into the reason.
std::string failureReason(const ChildOutcome& child, double timeLimit, std::string& messages) {
  if (child.end == ChildOutcome::End::timedOut) {
    std::ostringstream reason;
    reason << "it took more than " << timeLimit << " s (--time-limit); neato and sfdp lay out large graphs faster, "
           << "and -T dot writes the graph without a layout";
    return reason.str();
  }
  if (child.end == ChildOutcome::End::notStarted) {
    return std::string("no process for it: ") + std::strerror(child.error);
  }
  std::string said = takeLastLine(messages);
  if (said.rfind("Error: ", 0) == 0) said.erase(0, 7);
  std::string ended;
  if (child.end == ChildOutcome::End::killed) {
    ended = signalDescription(child.signal);
  } else if (child.exitStatus != 1) {  // 1: the child's own failure, which its last line tells
    ended = "exit status " + std::to_string(child.exitStatus);
  }
  if (said.empty()) return ended.empty() ? "Graphviz gave no reason" : ended;
  return ended.empty() ? said : said + "; " + ended;
}

}  // namespace

bool canRender() { return true; }

std::size_t candidatesAtMost(std::size_t edges) { return edges <= 100 ? 17 : edges <= 300 ? 9 : 4; }

std::string graphvizVersion() {
  const char* const version = gvcVersion(context());
  return version != nullptr ? version : "";
}

Rendering render(const std::string& dot, const std::string& layout, const std::string& format, double timeLimit,
                 bool search) {
  ChildOutcome child = runInChild(
      [&](std::string& output) { return layOutAndRender(dot, layout, search, format, output); }, timeLimit);
  Rendering rendering;
  rendering.messages = std::move(child.messages);
  if (child.end == ChildOutcome::End::succeeded) {
    rendering.output = std::move(child.output);
  } else {
    rendering.failure = "the layout (" + layout + ") failed: " + failureReason(child, timeLimit, rendering.messages);
  }
  return rendering;
}

#else

bool canRender() { return false; }

std::size_t candidatesAtMost(std::size_t) { return 1; }

std::string graphvizVersion() { return ""; }

Rendering render(const std::string&, const std::string&, const std::string&, double, bool) {
  Rendering rendering;
  rendering.failure = "this eulerdraw was built without Graphviz and writes DOT only";
  return rendering;
}

#endif
