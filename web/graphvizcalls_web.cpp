// eulerdraw's calls to Graphviz in the browser. Graphviz is not linked into the module: it runs
// beside it, compiled to WebAssembly on its own (viz-js), and the module reaches it through the
// function that its caller sets as M.graphviz(graph, engine, format), which takes the graph as
// viz-js's object of it and returns the output, or throws an Error that says why. A layout comes
// back as Graphviz's JSON, read here; the rendering is Graphviz's nop2, which draws every vertex
// and edge where the search placed them. There is no child process and no time limit here: the
// worker that runs the module is stopped from outside.

#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphvizcalls.h"

using emscripten::val;

namespace graphvizcalls {

namespace {

// Why the last call to Graphviz failed, as it said.
std::string lastFailure;

// `attributes` as viz-js takes them: an object of texts, an HTML-like label as {html: text}. A
// name set twice keeps the later value.
val attributesObject(const Attributes& attributes) {
  val object = val::object();
  for (std::size_t k = 0; k < attributes.size(); ++k) {
    const Attributes::Attribute attribute = attributes[k];
    val value(std::string(attribute.value));
    if (attribute.form == Attributes::Form::html) {
      val html = val::object();
      html.set("html", value);
      value = html;
    }
    object.set(attribute.name, value);
  }
  return object;
}

// The graph that `request` describes, as viz-js's object: the vertices v0, v1, ... and the edges
// in their order.
val graphObject(const Request& request) {
  const GraphAttributes& described = request.graph();
  Attributes attributes;
  val graph = val::object();
  graph.set("name", std::string("eulerdraw"));
  graph.set("directed", false);
  request.graphAttributes(attributes);
  graph.set("graphAttributes", attributesObject(attributes));
  attributes.clear();
  request.vertexDefaults(attributes);
  graph.set("nodeAttributes", attributesObject(attributes));
  attributes.clear();
  request.edgeDefaults(attributes);
  graph.set("edgeAttributes", attributesObject(attributes));
  val nodes = val::array();
  for (std::size_t index = 0; index < described.vertices(); ++index) {
    attributes.clear();
    request.vertex(index, attributes);
    val node = val::object();
    node.set("name", "v" + std::to_string(index));
    node.set("attributes", attributesObject(attributes));
    nodes.call<void>("push", node);
  }
  graph.set("nodes", nodes);
  val edges = val::array();
  for (std::size_t index = 0; index < described.edges(); ++index) {
    attributes.clear();
    request.edge(index, attributes);
    val edge = val::object();
    edge.set("tail", "v" + std::to_string(described.tail(index)));
    edge.set("head", "v" + std::to_string(described.head(index)));
    edge.set("attributes", attributesObject(attributes));
    edges.call<void>("push", edge);
  }
  graph.set("edges", edges);
  return graph;
}

// M.graphviz(graph, engine, format) through module.js's eulerGraphviz, which catches what it
// throws: false, with the reason in lastFailure, when it failed.
bool callGraphviz(const val& graph, const char* engine, const char* format, std::string& output) {
  const val answer = val::module_property("eulerGraphviz")(graph, std::string(engine), std::string(format));
  if (!answer["failure"].isUndefined()) {
    lastFailure = answer["failure"].as<std::string>();
    return false;
  }
  output = answer["output"].as<std::string>();
  return true;
}

// The numbers of a text such as "x,y" or "left,bottom,right,top", up to `count` of them.
std::vector<double> numbers(const std::string& text, std::size_t count) {
  std::vector<double> values;
  const char* next = text.c_str();
  while (values.size() < count && *next != '\0') {
    char* end = nullptr;
    values.push_back(std::strtod(next, &end));
    if (end == next) break;
    next = *end == ',' ? end + 1 : end;
  }
  return values;
}

std::vector<double> numbers(const val& text, std::size_t count) {
  return text.isUndefined() ? std::vector<double>() : numbers(text.as<std::string>(), count);
}

// An edge's curve in Graphviz's pos, its pieces joined: each piece's points but its arrowheads'
// ("s,x,y" and "e,x,y"), the first of each piece after the first left out, since it is the last of
// the piece before.
std::vector<geometry::Point> curveOf(const val& pos) {
  std::vector<geometry::Point> curve;
  if (pos.isUndefined()) return curve;
  const std::string text = pos.as<std::string>();
  std::size_t piecePoints = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find_first_of(" ;", at), text.size());
    const std::string token = text.substr(at, end - at);
    const bool arrowhead = token.size() > 1 && (token[0] == 's' || token[0] == 'e') && token[1] == ',';
    if (!token.empty() && !arrowhead) {
      const std::vector<double> xy = numbers(token, 2);
      if (xy.size() == 2 && !(piecePoints == 0 && !curve.empty())) curve.push_back({xy[0], xy[1]});
      ++piecePoints;
    }
    if (end < text.size() && text[end] == ';') piecePoints = 0;
    at = end + 1;
  }
  return curve;
}

// The size of an edge's number: the box of the white ground that Graphviz draws under it, else of
// its text. This Graphviz has no fonts: it estimates the width of a text, narrower than a browser
// draws it, by about the room that Graphviz's libraries leave round a number measured in its
// fonts. The number's box is taken that much wider, so that its arrowhead stands clear of it.
void labelSize(const val& draw, geometry::Edge& edge) {
  if (draw.isUndefined()) return;
  double left = 0, bottom = 0, right = 0, top = 0;
  bool ground = false;
  double textWidth = 0, fontSize = 14;
  bool text = false, font = false;
  const auto operations = draw["length"].as<unsigned>();
  for (unsigned k = 0; k < operations; ++k) {
    const val operation = draw[k];
    const std::string op = operation["op"].as<std::string>();
    if (op == "P" || op == "p") {
      const val points = operation["points"];
      for (unsigned p = 0; p < points["length"].as<unsigned>(); ++p) {
        const double x = points[p][0].as<double>(), y = points[p][1].as<double>();
        left = ground ? std::min(left, x) : x;
        right = ground ? std::max(right, x) : x;
        bottom = ground ? std::min(bottom, y) : y;
        top = ground ? std::max(top, y) : y;
        ground = true;
      }
    } else if (op == "T" && !text) {
      text = true;
      textWidth = operation["width"].as<double>();
    } else if (op == "F" && !font) {
      font = true;
      fontSize = operation["size"].as<double>();
    }
  }
  if (ground) {
    edge.labelWidth = right - left;
    edge.labelHeight = top - bottom;
  } else if (text) {
    edge.labelWidth = textWidth;
    edge.labelHeight = 1.2 * fontSize;
  }
  if (edge.labelWidth > 0) edge.labelWidth += 6;
}

// The graph's index of each edge of Graphviz's JSON `edges`, in their order: the k-th edge there
// between two vertices is the k-th of the graph's between them. Empty when Graphviz gave back
// other edges than it was given.
std::vector<std::size_t> graphIndexes(const val& edges, const GraphAttributes& described) {
  const auto key = [](std::size_t tail, std::size_t head) { return static_cast<std::uint64_t>(tail) << 32 | head; };
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> between;  // the graph's edges, by their ends
  for (std::size_t index = described.edges(); index-- > 0;) between[key(described.tail(index), described.head(index))].push_back(index);
  std::vector<std::size_t> indexes;
  for (std::size_t k = 0; k < edges["length"].as<std::size_t>(); ++k) {
    const auto found = between.find(key(edges[k]["tail"].as<std::size_t>(), edges[k]["head"].as<std::size_t>()));
    if (found == between.end() || found->second.empty()) return {};
    indexes.push_back(found->second.back());
    found->second.pop_back();
  }
  if (indexes.size() != described.edges()) return {};
  return indexes;
}

// Reads Graphviz's JSON of the laid-out graph into `layout`; false when its edges are not those
// of `described`.
bool readLayout(const val& laid, const GraphAttributes& described, Layout& layout) {
  const std::vector<double> box = numbers(laid["bb"], 4);
  if (box.size() == 4) layout.box = {box[0], box[1], box[2], box[3]};
  const val objects = laid["objects"].isUndefined() ? val::array() : laid["objects"];
  for (unsigned k = 0; k < objects["length"].as<unsigned>(); ++k) {
    const val object = objects[k];
    const std::vector<double> centre = numbers(object["pos"], 2);
    if (centre.size() < 2) continue;
    geometry::Vertex vertex;
    vertex.centre = {centre[0], centre[1]};
    vertex.rx = std::atof(object["width"].as<std::string>().c_str()) * 72 / 2;
    vertex.ry = std::atof(object["height"].as<std::string>().c_str()) * 72 / 2;
    layout.drawing.vertices.push_back(vertex);
  }
  const val edges = laid["edges"].isUndefined() ? val::array() : laid["edges"];
  layout.edges = graphIndexes(edges, described);
  if (layout.edges.size() != described.edges()) return false;
  for (std::size_t k = 0; k < layout.edges.size(); ++k) {
    geometry::Edge drawn;
    drawn.tail = described.tail(layout.edges[k]);
    drawn.head = described.head(layout.edges[k]);
    drawn.curve = curveOf(edges[k]["pos"]);
    labelSize(edges[k]["_ldraw_"], drawn);
    layout.drawing.edges.push_back(std::move(drawn));
  }
  return true;
}

}  // namespace

bool layOut(const GraphAttributes& graph, const Candidate& candidate, Layout& layout) {
  std::string json;
  if (!callGraphviz(graphObject(Request(graph, candidate)), candidate.engine.c_str(), "json", json)) return false;
  if (readLayout(val::global("JSON").call<val>("parse", json), graph, layout)) return true;
  lastFailure = "Graphviz gave back other edges than it was given";
  return false;
}

bool render(const GraphAttributes& graph, const Candidate& candidate, const Placement& placement,
            const std::string& format, std::string& output) {
  return callGraphviz(graphObject(Request(graph, candidate, &placement)), "nop2", format.c_str(), output);
}

Rendering isolated(const std::string& layout, double, const std::function<bool(std::string& output)>& work) {
  lastFailure.clear();
  Rendering rendering;
  if (!work(rendering.output)) {
    rendering.output.clear();
    rendering.failure = "the layout (" + layout + ") failed: " + (lastFailure.empty() ? "Graphviz gave no reason" : lastFailure);
  }
  return rendering;
}

std::string version() {
  const val text = val::module_property("graphvizVersion");
  return text.isUndefined() || text.isNull() ? "" : text.call<std::string>("toString");
}

}  // namespace graphvizcalls
