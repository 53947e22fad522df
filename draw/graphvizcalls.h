#pragma once

// What eulerdraw's layout search (graphviz.cpp) asks of Graphviz, below the search: read a DOT
// graph, lay it out one way and tell where everything went, and render it with the edges drawn
// as the search places them. graphvizcalls.cpp calls Graphviz's libraries, in a child process;
// the WebAssembly module's web/graphvizcalls_web.cpp calls the Graphviz beside it, in JavaScript.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "drawinggeometry.h"
#include "graphviz.h"

namespace graphvizcalls {

/// One way of laying a graph out that the search tries.
struct Candidate {
  std::string engine;
  std::string start;  ///< neato's and fdp's start, a seed; empty for their own
  bool routed = false;
  double spread = 1;  ///< the edges' length as a multiple of the one in the DOT

  std::string description() const;
};

/// What the search asks of a graph before it lays it out.
struct Shape {
  int vertices = 0;
  std::size_t edges = 0;
  bool pinned = false;  ///< whether any vertex has a position of its own, from a positions file
};
/// False when Graphviz cannot read `dot`.
bool readShape(const std::string& dot, Shape& shape);

/// A graph laid out by Graphviz, until release().
struct LaidGraph;

/// Lays `dot` out as `candidate` says, each edge's number on a white ground, and gives the vertices
/// and edges as Graphviz placed them, in the order that render() takes them: each curve as
/// Graphviz gives it, from either end. Null when Graphviz cannot read or lay out the graph.
LaidGraph* layOut(const std::string& dot, const Candidate& candidate, geometry::Drawing& drawing);
void release(LaidGraph* graph) noexcept;

/// How an edge is drawn: in `pieces` of 3n+1 points each, the last one ending in an arrowhead at
/// `arrowTip` when `arrow` is set, and its number centred at `label` when `labelled` is set. An
/// edge without pieces keeps the line Graphviz laid out.
struct DrawnEdge {
  std::vector<std::vector<geometry::Point>> pieces;
  bool arrow = false;
  geometry::Point arrowTip;
  bool labelled = false;
  geometry::Point label;
};

/// Renders `graph` in `format` (svg, png, pdf) with its edges drawn as `edges` says, in the order
/// of layOut()'s drawing, inside a box that holds `bounds` too, and `comment` in the output. A
/// bitmap larger than about bitmapPixelLimit pixels is scaled down, with a notice on standard error.
bool render(LaidGraph* graph, const std::vector<DrawnEdge>& edges, const geometry::Box& bounds,
            const std::string& comment, const std::string& format, std::string& output);

/// Runs `work`, which lays out and renders with the calls above, apart from eulerdraw where the
/// system allows: natively in a child process, given `timeLimit` seconds, so that Graphviz's
/// crashes and runaway layouts come back as failures. A failure says why, after "the layout
/// (`layout`) failed: ".
Rendering isolated(const std::string& layout, double timeLimit, const std::function<bool(std::string& output)>& work);

/// The version of Graphviz, or an empty text when it is not known.
std::string version();

}  // namespace graphvizcalls
