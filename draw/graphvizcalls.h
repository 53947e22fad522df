#pragma once

// What eulerdraw's layout search (graphviz.cpp) asks of Graphviz, below the search: lay a graph
// out one way and tell where everything went, and draw it where the search placed everything.
// Both take the graph as data, its attributes (graphattributes.h) and what the search adds to
// them (Request), and give coordinates back or take them in; no DOT text passes. The build
// chooses who answers: graphvizcalls.cpp, with Graphviz's libraries, in a child process; in the
// WebAssembly module, web/graphvizcalls_web.cpp, with the Graphviz beside it in JavaScript; or,
// without Graphviz, nobody (graphviz.cpp draws nothing).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawinggeometry.h"
#include "graphattributes.h"
#include "graphviz.h"

namespace graphvizcalls {

/// One way of laying a graph out that the search tries.
struct Candidate {
  std::string engine;
  std::string start;  ///< neato's and fdp's start, a seed; empty for their own
  bool routed = false;
  double spread = 1;  ///< the edges' length as a multiple of the picture's
  /// The angle in degrees that the first edge is turned to, the whole layout turning with it (the
  /// first edge that Graphviz goes through, Graphviz's normalize); none to leave it as laid out.
  std::optional<double> turn = std::nullopt;

  std::string description() const;
};

/// A graph laid out: its vertices in the order of the graph's, its edges (each curve as Graphviz
/// gives it, from either end, each number's size) in the order in which Graphviz goes through
/// them, and the box that Graphviz drew round it all, the legend included. In points, y upwards.
struct Layout {
  geometry::Drawing drawing;
  std::vector<std::size_t> edges;  ///< the graph's index of each of the drawing's edges
  geometry::Box box;
};

/// How an edge is drawn: in `pieces` of 3n+1 points each, the last one ending in an arrowhead at
/// `arrowTip` when `arrow` is set, and its number centred at `label` when `labelled` is set. An
/// edge without pieces is drawn as Graphviz would lay it out.
struct DrawnEdge {
  std::vector<std::vector<geometry::Point>> pieces;
  bool arrow = false;
  geometry::Point arrowTip;
  bool labelled = false;
  geometry::Point label;
};

/// Where the search put everything, for Graphviz to draw it there: the vertices where `layout`
/// has them, the edges as `edges` says, by the graph's index, with `comment` in the output.
/// `bounds` holds every vertex and curve, so that with the layout's box it tells about how large
/// a bitmap will be. A `blank` drawing leaves off what would tell the walk: the edges' numbers,
/// the walks' colours and the odd vertices' fill; the vertices and edges are black on white.
struct Placement {
  const Layout& layout;
  std::vector<DrawnEdge> edges;
  geometry::Box bounds;
  std::string comment;
  bool blank = false;
};

/// What Graphviz is given of a graph: `graph`'s attributes, then those that lay it out as
/// `candidate` says, each edge's number on a white ground, and, for a drawing, those that put
/// everything where `placement` says for Graphviz's nop2. Each attribute set later takes the
/// place of one of the same name set before. The calls below hand it to their Graphviz as it is.
class Request {
 public:
  Request(const GraphAttributes& graph, const Candidate& candidate, const Placement* placement = nullptr)
      : described(graph), candidate(candidate), placement(placement) {}

  const GraphAttributes& graph() const { return described; }
  void graphAttributes(Attributes& into) const;
  void vertexDefaults(Attributes& into) const { described.vertexDefaults(into); }
  void edgeDefaults(Attributes& into) const;
  void vertex(std::size_t index, Attributes& into) const;
  void edge(std::size_t index, Attributes& into) const;

 private:
  const GraphAttributes& described;
  const Candidate& candidate;
  const Placement* placement;
};

/// Lays the graph out as `candidate` says, into `layout`. False when Graphviz cannot.
bool layOut(const GraphAttributes& graph, const Candidate& candidate, Layout& layout);

/// Draws the graph as `placement` says, in `format` (svg, png, pdf). A bitmap larger than about
/// bitmapPixelLimit pixels is scaled down, with a notice on standard error.
bool render(const GraphAttributes& graph, const Candidate& candidate, const Placement& placement,
            const std::string& format, std::string& output);

/// Runs `work`, which lays out and renders with the calls above, apart from eulerdraw where the
/// system allows: natively in a child process, given `timeLimit` seconds, so that Graphviz's
/// crashes and runaway layouts come back as failures. A failure says why, after "the layout
/// (`layout`) failed: ".
Rendering isolated(const std::string& layout, double timeLimit, const std::function<bool(std::string& output)>& work);

/// The version of Graphviz, or an empty text when it is not known.
std::string version();

/// The text of `value` that reads back as the same number: 17 significant digits.
std::string number(double value);

}  // namespace graphvizcalls
