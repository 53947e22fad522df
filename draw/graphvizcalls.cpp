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

#include "placedgraph.h"
#include "platform.h"

using platform::ChildOutcome;
using platform::runInChild;
using platform::signalDescription;

namespace graphvizcalls {

// One context serves the whole process and is never freed: its text layout keeps the name of the
// last font in a static of its own, which a second context would read after the first had freed
// it. Layouts use it only in the child process that isolated() makes, which ends after one.
GVC_t* context() {
  static GVC_t* const theContext = gvContext();
  return theContext;
}

namespace {

char* text(const char* value) { return const_cast<char*>(value); }

// Sets each of `attributes` on `object`, of `kind`, declaring it with an empty default where the
// graph has none yet.
void setAll(Agraph_t* graph, void* object, int kind, const Attributes& attributes) {
  std::string value;
  for (std::size_t k = 0; k < attributes.size(); ++k) {
    const Attributes::Attribute attribute = attributes[k];
    Agsym_t* symbol = agattr(graph, kind, text(attribute.name), nullptr);
    if (symbol == nullptr) symbol = agattr(graph, kind, text(attribute.name), text(""));
    value.assign(attribute.value);
    if (attribute.form == Attributes::Form::html) {
      char* const html = agstrdup_html(graph, &value[0]);
      agxset(object, symbol, html);
      agstrfree(graph, html);
    } else {
      agxset(object, symbol, &value[0]);
    }
  }
}

// Sets each of `attributes` as the default of its `kind` in `graph`.
void setDefaults(Agraph_t* graph, int kind, const Attributes& attributes) {
  std::string value;
  for (std::size_t k = 0; k < attributes.size(); ++k) {
    value.assign(attributes[k].value);
    agattr(graph, kind, text(attributes[k].name), &value[0]);
  }
}

// The graph that `request` describes, built through cgraph: the vertices v0, v1, ... and the
// edges in their order, into `edges`, so that Graphviz meets them in the order of the picture's.
Agraph_t* built(const Request& request, std::vector<Agedge_t*>& edges) {
  const GraphAttributes& described = request.graph();
  Agraph_t* const graph = agopen(text("eulerdraw"), Agundirected, nullptr);
  Attributes attributes;
  request.graphAttributes(attributes);
  setAll(graph, graph, AGRAPH, attributes);
  attributes.clear();
  request.vertexDefaults(attributes);
  setDefaults(graph, AGNODE, attributes);
  attributes.clear();
  request.edgeDefaults(attributes);
  setDefaults(graph, AGEDGE, attributes);
  std::vector<Agnode_t*> nodes(described.vertices());
  for (std::size_t index = 0; index < nodes.size(); ++index) {
    std::string name = "v" + std::to_string(index);
    nodes[index] = agnode(graph, &name[0], 1);
    attributes.clear();
    request.vertex(index, attributes);
    setAll(graph, nodes[index], AGNODE, attributes);
  }
  edges.resize(described.edges());
  for (std::size_t index = 0; index < edges.size(); ++index) {
    edges[index] = agedge(graph, nodes[described.tail(index)], nodes[described.head(index)], nullptr, 1);
    attributes.clear();
    request.edge(index, attributes);
    setAll(graph, edges[index], AGEDGE, attributes);
  }
  return graph;
}

// Where Graphviz put the vertices and the edges, `edges` by the graph's index, of the laid-out
// `graph`.
void readLayout(Agraph_t* graph, const GraphAttributes& described, const std::vector<Agedge_t*>& edges, Layout& layout) {
  constexpr double pointsPerInch = 72;
  geometry::Drawing& drawing = layout.drawing;
  for (Agnode_t* node = agfstnode(graph); node != nullptr; node = agnxtnode(graph, node)) {
    geometry::Vertex vertex;
    vertex.centre = {ND_coord(node).x, ND_coord(node).y};
    vertex.rx = ND_width(node) * pointsPerInch / 2;
    vertex.ry = ND_height(node) * pointsPerInch / 2;
    drawing.vertices.push_back(vertex);
  }
  std::unordered_map<Agedge_t*, std::size_t> indexes;
  for (std::size_t index = 0; index < edges.size(); ++index) indexes.emplace(edges[index], index);
  for (Agnode_t* node = agfstnode(graph); node != nullptr; node = agnxtnode(graph, node)) {
    for (Agedge_t* edge = agfstout(graph, node); edge != nullptr; edge = agnxtout(graph, edge)) {
      layout.edges.push_back(indexes[edge]);
    }
  }
  for (const std::size_t index : layout.edges) {
    Agedge_t* const edge = edges[index];
    geometry::Edge drawn;
    drawn.tail = described.tail(index);
    drawn.head = described.head(index);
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
    drawing.edges.push_back(std::move(drawn));
  }
  const boxf box = GD_bb(graph);
  layout.box = {box.LL.x, box.LL.y, box.UR.x, box.UR.y};
}

// The resolution of a bitmap of the graph that `request` places, so that it has at most about
// bitmapPixelLimit pixels, and a notice when that lowers it; none when it fits at the PNG
// renderer's own, 96 dots per inch.
void fitBitmap(Agraph_t* graph, const Placement& placement) {
  constexpr double pointsPerInch = 72;
  constexpr double dpi = 96;
  const char* const padText = agget(graph, text("pad"));
  const double pad = padText != nullptr && *padText != '\0' ? std::atof(padText) : 4 / pointsPerInch;  // inches
  const geometry::Box& box = placement.layout.box;
  const geometry::Box& bounds = placement.bounds;
  const double width = ((std::max(box.right, bounds.right) - std::min(box.left, bounds.left)) / pointsPerInch + 2 * pad) * dpi;
  const double height = ((std::max(box.top, bounds.top) - std::min(box.bottom, bounds.bottom)) / pointsPerInch + 2 * pad) * dpi;
  if (width * height <= bitmapPixelLimit) return;
  const double scale = std::sqrt(bitmapPixelLimit / (width * height));
  agsafeset(graph, text("dpi"), text(number(dpi * scale).c_str()), text(""));
  std::fprintf(stderr,
               "eulerdraw: the picture would be %.0fx%.0f pixels, more than the %.0f million that eulerdraw "
               "renders; scaled down to %.0fx%.0f\n",
               width, height, bitmapPixelLimit / 1e6, width * scale, height * scale);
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

bool layOut(const GraphAttributes& graph, const Candidate& candidate, Layout& layout) {
  std::vector<Agedge_t*> edges;
  Agraph_t* const laid = built(Request(graph, candidate), edges);
  const bool laidOut = gvLayout(context(), laid, candidate.engine.c_str()) == 0;
  if (laidOut) {
    readLayout(laid, graph, edges, layout);
    gvFreeLayout(context(), laid);
  }
  agclose(laid);
  return laidOut;
}

// nop2 takes every place from the attributes that the request sets, and draws there.
bool withPlaced(const Request& request, const std::function<void(Agraph_t*)>& prepare,
                const std::function<bool(Agraph_t*)>& draw) {
  std::vector<Agedge_t*> edges;
  Agraph_t* const placed = built(request, edges);
  prepare(placed);
  bool drawn = false;
  if (gvLayout(context(), placed, "nop2") == 0) {
    drawn = draw(placed);
    gvFreeLayout(context(), placed);
  }
  agclose(placed);
  return drawn;
}

bool render(const GraphAttributes& graph, const Candidate& candidate, const Placement& placement,
            const std::string& format, std::string& output) {
  const auto prepare = [&](Agraph_t* placed) {
    if (format == "png") fitBitmap(placed, placement);
  };
  return withPlaced(Request(graph, candidate, &placement), prepare, [&](Agraph_t* placed) {
    char* data = nullptr;
    unsigned int length = 0;
    const bool rendered = gvRenderData(context(), placed, format.c_str(), &data, &length) == 0 && data != nullptr;
    if (rendered) output.assign(data, length);
    gvFreeRenderData(data);
    return rendered;
  });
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
