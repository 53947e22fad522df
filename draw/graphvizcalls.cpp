#include "graphvizcalls.h"

#ifdef EULERDRAW_GRAPHVIZ

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_map>
#include <vector>

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include "platform.h"

using platform::ChildOutcome;
using platform::runInChild;
using platform::signalDescription;

namespace graphvizcalls {

struct LaidGraph {
  Agraph_t* graph = nullptr;
  std::vector<Agedge_t*> edges;  // in the order of the drawing's
};

namespace {

// One context serves the whole process and is never freed: its text layout keeps the name of the
// last font in a static of its own, which a second context would read after the first had freed
// it. Layouts use it only in the child process that isolated() makes, which ends after one.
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

void readLayout(LaidGraph& laid, geometry::Drawing& drawing) {
  constexpr double pointsPerInch = 72;
  std::unordered_map<Agnode_t*, std::size_t> index;
  for (Agnode_t* node = agfstnode(laid.graph); node != nullptr; node = agnxtnode(laid.graph, node)) {
    index.emplace(node, drawing.vertices.size());
    geometry::Vertex vertex;
    vertex.centre = {ND_coord(node).x, ND_coord(node).y};
    vertex.rx = ND_width(node) * pointsPerInch / 2;
    vertex.ry = ND_height(node) * pointsPerInch / 2;
    drawing.vertices.push_back(vertex);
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
      if (ED_label(edge) != nullptr) {
        drawn.labelWidth = ED_label(edge)->dimen.x;
        drawn.labelHeight = ED_label(edge)->dimen.y;
      }
      laid.edges.push_back(edge);
      drawing.edges.push_back(std::move(drawn));
    }
  }
}

pointf pointfOf(const geometry::Point& point) { return pointf{point.x, point.y}; }

bezier pieceOf(const std::vector<geometry::Point>& points) {
  bezier piece{};
  piece.size = static_cast<int>(points.size());
  piece.list = static_cast<pointf*>(std::malloc(points.size() * sizeof(pointf)));
  for (std::size_t k = 0; k < points.size(); ++k) piece.list[k] = pointfOf(points[k]);
  return piece;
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
std::string failureReason(const ChildOutcome& child, const std::string& layout, double timeLimit,
                          std::string& messages) {
  if (child.end == ChildOutcome::End::timedOut) {
    // circo, dot and fdp can take minutes where neato and sfdp take seconds; past those two, only
    // more time helps, and most of it goes into placing the numbers, which any layout needs.
    std::ostringstream reason;
    reason << "it took more than " << timeLimit << " s (--time-limit); ";
    if (layout == "neato" || layout == "sfdp") {
      reason << "a longer --time-limit gives it the time";
    } else {
      reason << "neato and sfdp lay out large graphs faster";
    }
    reason << ", and -T dot writes the graph without a layout";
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

bool readShape(const std::string& dot, Shape& shape) {
  Agraph_t* const parsed = agmemread(dot.c_str());
  if (parsed == nullptr) return false;
  shape.vertices = agnnodes(parsed);
  shape.edges = static_cast<std::size_t>(agnedges(parsed));
  shape.pinned = agattr(parsed, AGNODE, const_cast<char*>("pos"), nullptr) != nullptr;
  agclose(parsed);
  return true;
}

LaidGraph* layOut(const std::string& dot, const Candidate& candidate, geometry::Drawing& drawing) {
  Agraph_t* const graph = agmemread(dot.c_str());
  if (graph == nullptr) return nullptr;
  prepare(graph, candidate);
  if (gvLayout(context(), graph, candidate.engine.c_str()) != 0) {
    agclose(graph);
    return nullptr;
  }
  LaidGraph* const laid = new LaidGraph;
  laid->graph = graph;
  readLayout(*laid, drawing);
  return laid;
}

void release(LaidGraph* laid) noexcept {
  if (laid == nullptr) return;
  gvFreeLayout(context(), laid->graph);
  agclose(laid->graph);
  delete laid;
}

// A numbered edge is drawn in two pieces, the second after the first, so that the first ends in
// the arrowhead that Graphviz draws at the end of an edge's last piece.
bool render(LaidGraph* laid, const std::vector<DrawnEdge>& edges, const geometry::Box& bounds,
            const std::string& comment, const std::string& format, std::string& output) {
  agattr(laid->graph, AGEDGE, const_cast<char*>("arrowsize"), const_cast<char*>("1.1"));
  for (std::size_t e = 0; e < laid->edges.size(); ++e) {
    const DrawnEdge& drawn = edges[e];
    Agedge_t* const edge = laid->edges[e];
    if (ED_spl(edge) == nullptr || drawn.pieces.empty()) continue;
    splines* const spl = ED_spl(edge);
    for (int k = 0; k < spl->size; ++k) std::free(spl->list[k].list);
    std::free(spl->list);
    spl->size = static_cast<int>(drawn.pieces.size());
    spl->list = static_cast<bezier*>(std::malloc(drawn.pieces.size() * sizeof(bezier)));
    for (std::size_t k = 0; k < drawn.pieces.size(); ++k) spl->list[k] = pieceOf(drawn.pieces[k]);
    if (drawn.arrow) {
      spl->list[spl->size - 1].eflag = 1;  // Graphviz's normal arrowhead
      spl->list[spl->size - 1].ep = pointfOf(drawn.arrowTip);
    }
    if (drawn.labelled && ED_label(edge) != nullptr) {
      ED_label(edge)->pos = pointfOf(drawn.label);
      ED_label(edge)->set = TRUE;
    }
  }
  // A bent edge may reach past the box that the layout drew around the graph.
  boxf& bb = GD_bb(laid->graph);
  bb.LL.x = std::min(bb.LL.x, bounds.left);
  bb.LL.y = std::min(bb.LL.y, bounds.bottom);
  bb.UR.x = std::max(bb.UR.x, bounds.right);
  bb.UR.y = std::max(bb.UR.y, bounds.top);
  agsafeset(laid->graph, const_cast<char*>("comment"), const_cast<char*>(comment.c_str()), const_cast<char*>(""));
  if (format == "png") fitBitmap(laid->graph);
  bool rendered = false;
  char* data = nullptr;
  unsigned int length = 0;
  if (gvRenderData(context(), laid->graph, format.c_str(), &data, &length) == 0 && data != nullptr) {
    output.assign(data, length);
    rendered = true;
  }
  gvFreeRenderData(data);
  return rendered;
}

Rendering isolated(const std::string& layout, double timeLimit, const std::function<bool(std::string& output)>& work) {
  // In the child, what Graphviz says goes to standard error, which the parent reads.
  ChildOutcome child = runInChild(
      [&](std::string& output) {
        // The tests make the child die here, as Graphviz might.
        if (const char* const signal = std::getenv("EULERDRAW_TEST_KILL_LAYOUT")) std::raise(std::atoi(signal));
        agseterr(AGWARN);
        return work(output);
      },
      timeLimit);
  Rendering rendering;
  rendering.messages = std::move(child.messages);
  if (child.end == ChildOutcome::End::succeeded) {
    rendering.output = std::move(child.output);
  } else {
    rendering.failure = "the layout (" + layout + ") failed: " + failureReason(child, layout, timeLimit, rendering.messages);
  }
  return rendering;
}

std::string version() {
  const char* const text = gvcVersion(context());
  return text != nullptr ? text : "";
}

}  // namespace graphvizcalls

#endif
