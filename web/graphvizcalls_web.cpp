// eulerdraw's calls to Graphviz in the browser. Graphviz is not linked into the module: it runs
// beside it, compiled to WebAssembly on its own (viz-js), and the module reaches it through the
// function that its caller sets as M.graphviz(dot, engine, format), which returns the output or
// throws an Error that says why. A layout is asked for as JSON, whose coordinates module.js hands
// over as numbers (eulerLayOut); the rendering is Graphviz's nop2, which draws every vertex and
// edge where the DOT's pos attributes put them, as the search left them. There is no child
// process and no time limit here: the worker that runs the module is stopped from outside.

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphvizcalls.h"

namespace graphvizcalls {

struct LaidGraph {
  std::string dot;  // the DOT laid out, with the candidate's settings and the white grounds
  std::vector<geometry::Point> centres;
  geometry::Box box;  // the box that Graphviz drew round the layout
};

namespace {

// Why the last call to Graphviz failed, as it said.
std::string lastFailure;

// clang-format off
// Lays `dot` out with M.graphviz through module.js's eulerLayOut(): the numbers in a block of
// malloc() that the caller frees, their count in *count; null, with the reason in a block of its
// own in *reason, when Graphviz failed.
EM_JS(double*, layOutNumbers, (const char* dot, const char* engine, int* count, char** reason), {
  HEAP32[count >> 2] = 0;
  HEAP32[reason >> 2] = 0;
  let numbers;
  try {
    numbers = Module["eulerLayOut"](UTF8ToString(dot), UTF8ToString(engine));
  } catch (error) {
    HEAP32[reason >> 2] = Module["eulerText"](error instanceof Error ? error.message : String(error));
    return 0;
  }
  const block = _malloc(Math.max(numbers.length, 1) * 8);
  if (block === 0) return 0;
  HEAPF64.set(numbers, block >> 3);
  HEAP32[count >> 2] = numbers.length;
  return block;
});

// M.graphviz(dot, engine, format): its output in a block of malloc(), and *failed set when that
// is the reason why there is none.
EM_JS(char*, callGraphviz, (const char* dot, const char* engine, const char* format, int* failed), {
  let text;
  HEAP32[failed >> 2] = 0;
  try {
    text = Module["eulerGraphviz"](UTF8ToString(dot), UTF8ToString(engine), UTF8ToString(format));
  } catch (error) {
    text = error instanceof Error ? error.message : String(error);
    HEAP32[failed >> 2] = 1;
  }
  return Module["eulerText"](text);
});

EM_JS(char*, graphvizVersionText, (), {
  return Module["eulerText"](String(Module["graphvizVersion"] || ""));
});
// clang-format on

// Takes a block from the calls above into a string and frees it.
std::string taken(char* block) {
  std::string text = block != nullptr ? block : "";
  std::free(block);
  return text;
}

std::string number(double value) {
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

std::string point(const geometry::Point& p) { return number(p.x) + ',' + number(p.y); }

// The DOT that writeDot() writes, line by line: a vertex's statement is "  vN [...];", an edge's
// "  vN -- vM [...];". Calls `vertex` and `edge` with each such line in turn, and the text to put
// before its "];", and keeps the others as they are.
template <typename Vertex, typename Edge>
std::string eachStatement(const std::string& dot, Vertex vertex, Edge edge) {
  std::string result;
  std::istringstream lines(dot);
  for (std::string line; std::getline(lines, line);) {
    const bool statement = line.rfind("  v", 0) == 0 && line.size() > 3 && line[3] >= '0' && line[3] <= '9' &&
                           line.size() >= 2 && line.compare(line.size() - 2, 2, "];") == 0;
    if (statement) {
      const std::string added = line.find(" -- v") != std::string::npos ? edge(line) : vertex(line);
      line.insert(line.size() - 2, added);
    }
    result += line;
    result += '\n';
  }
  return result;
}

// Puts `statement` in the graph's own statements, after the others: its attributes take the
// place of those set before.
void append(std::string& dot, const std::string& statement) {
  const std::size_t close = dot.rfind('}');
  if (close != std::string::npos) dot.insert(close, "  " + statement + "\n");
}

}  // namespace

bool readShape(const std::string& dot, Shape& shape) {
  shape = Shape();
  eachStatement(
      dot,
      [&](const std::string& line) {
        ++shape.vertices;
        shape.pinned = shape.pinned || line.find(" pos=\"") != std::string::npos;
        return std::string();
      },
      [&](const std::string&) {
        ++shape.edges;
        return std::string();
      });
  return true;
}

namespace {

// `dot` with the candidate's settings, as graphvizcalls.cpp gives them to Graphviz's libraries,
// and each edge's number on a white ground.
std::string prepared(const std::string& dot, const Candidate& candidate) {
  std::string prepared = eachStatement(
      dot, [](const std::string&) { return std::string(); },
      [](const std::string& line) {
        const std::size_t label = line.find("label=\"");
        if (label == std::string::npos) return std::string();
        const std::size_t start = label + 7;
        const std::string digits = line.substr(start, line.find('"', start) - start);
        return ", label=<<table border=\"0\" cellborder=\"0\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=\"white\">"
               "<tr><td>" + digits + "</td></tr></table>>";
      });
  std::string settings = "graph [layout=" + candidate.engine + ", overlap=" + (candidate.engine == "sfdp" ? "prism" : "scale") +
                         ", splines=" + (candidate.routed ? "true" : "false");
  if (!candidate.start.empty()) settings += ", start=\"" + candidate.start + "\"";
  append(prepared, settings + "];");
  if (candidate.spread != 1) {
    // Every edge has the length of the defaults, "  edge [... len=L ...]".
    const std::size_t defaults = prepared.find("\n  edge [");
    const std::size_t len = defaults == std::string::npos ? std::string::npos : prepared.find("len=", defaults);
    if (len != std::string::npos) {
      const std::size_t end = prepared.find_first_of(",]", len);
      const std::string longer = std::to_string(std::atof(prepared.c_str() + len + 4) * candidate.spread);
      prepared.replace(len + 4, end - len - 4, longer);
    }
  }
  return prepared;
}

// Reads the numbers of a layout: the box round it; the vertices, their count first, each as x, y,
// width, height; then the edges, each as tail, head, its number's width and height, the count of
// its points and the points. Lengths are in points.
void readLayout(const double* next, const double* end, LaidGraph& laid, geometry::Drawing& drawing) {
  const auto take = [&]() { return next < end ? *next++ : 0.0; };
  laid.box.left = take();
  laid.box.bottom = take();
  laid.box.right = take();
  laid.box.top = take();
  for (std::size_t vertices = static_cast<std::size_t>(take()); vertices > 0; --vertices) {
    geometry::Vertex vertex;
    vertex.centre.x = take();
    vertex.centre.y = take();
    vertex.rx = take() / 2;
    vertex.ry = take() / 2;
    drawing.vertices.push_back(vertex);
    laid.centres.push_back(vertex.centre);
  }
  for (std::size_t edges = static_cast<std::size_t>(take()); edges > 0; --edges) {
    geometry::Edge edge;
    edge.tail = static_cast<std::size_t>(take());
    edge.head = static_cast<std::size_t>(take());
    edge.labelWidth = take();
    edge.labelHeight = take();
    for (std::size_t points = static_cast<std::size_t>(take()); points > 0; --points) {
      const double x = take();
      edge.curve.push_back({x, take()});
    }
    drawing.edges.push_back(std::move(edge));
  }
}

}  // namespace

LaidGraph* layOut(const std::string& dot, const Candidate& candidate, geometry::Drawing& drawing) {
  std::string laidOut = prepared(dot, candidate);
  int count = 0;
  char* reason = nullptr;
  double* const numbers = layOutNumbers(laidOut.c_str(), candidate.engine.c_str(), &count, &reason);
  if (numbers == nullptr) {
    lastFailure = taken(reason);
    return nullptr;
  }
  LaidGraph* const laid = new LaidGraph;
  laid->dot = std::move(laidOut);
  readLayout(numbers, numbers + count, *laid, drawing);
  std::free(numbers);
  return laid;
}

void release(LaidGraph* graph) noexcept { delete graph; }

// The DOT once more, every vertex and edge at the place given, for nop2 to draw there; the
// arrowhead at the end of an edge's last piece is a forward one, towards the head.
bool render(LaidGraph* laid, const std::vector<DrawnEdge>& edges, const geometry::Box& bounds,
            const std::string& comment, const std::string& format, std::string& output) {
  std::size_t vertex = 0;
  std::size_t edge = 0;
  std::string placed = eachStatement(
      laid->dot,
      [&](const std::string&) {
        return vertex < laid->centres.size() ? ", pos=\"" + point(laid->centres[vertex++]) + "\"" : std::string();
      },
      [&](const std::string&) {
        std::string added = ", arrowsize=1.1";
        if (edge >= edges.size()) return added;
        const DrawnEdge& drawn = edges[edge++];
        if (drawn.pieces.empty()) return added;
        std::string pos;
        for (std::size_t k = 0; k < drawn.pieces.size(); ++k) {
          if (k > 0) pos += ';';
          if (drawn.arrow && k + 1 == drawn.pieces.size()) pos += "e," + point(drawn.arrowTip) + ' ';
          for (std::size_t p = 0; p < drawn.pieces[k].size(); ++p) pos += (p > 0 ? " " : "") + point(drawn.pieces[k][p]);
        }
        added += ", pos=\"" + pos + "\"";
        if (drawn.arrow) added += ", dir=forward";
        if (drawn.labelled) added += ", lp=\"" + point(drawn.label) + "\"";
        return added;
      });
  std::string escaped;
  for (const char c : comment) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  // A bent edge may reach past the box that the layout drew around the graph.
  const geometry::Box& box = laid->box;
  append(placed, "graph [layout=nop2, overlap=true, comment=\"" + escaped + "\", bb=\"" +
                     number(std::min(box.left, bounds.left)) + ',' + number(std::min(box.bottom, bounds.bottom)) + ',' +
                     number(std::max(box.right, bounds.right)) + ',' + number(std::max(box.top, bounds.top)) + "\"];");
  int failed = 0;
  std::string text = taken(callGraphviz(placed.c_str(), "nop2", format.c_str(), &failed));
  if (failed != 0) {
    lastFailure = std::move(text);
    return false;
  }
  output = std::move(text);
  return true;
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

std::string version() { return taken(graphvizVersionText()); }

}  // namespace graphvizcalls
