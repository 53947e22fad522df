#pragma once

// What eulerdraw tells Graphviz of a picture: the graph's attributes, the defaults of its vertices
// and edges, and each vertex's and edge's own. writeDot writes them as DOT, and the layout hands
// the same ones to Graphviz (graphvizcalls.h), so that the two cannot tell of different graphs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "picture.h"

/// A list of attributes, name and value, in the order in which they are set. A name set twice
/// takes the later value, as in DOT. Reused from one vertex or edge to the next, it keeps its
/// memory.
class Attributes {
 public:
  /// How a value is written in DOT: as it is, in quotation marks, or as an HTML-like label in
  /// angle brackets. A value is what Graphviz reads, its DOT quotation undone.
  enum class Form { plain, quoted, html };
  struct Attribute {
    const char* name;
    std::string_view value;
    Form form;
  };

  void clear() {
    entries.clear();
    values.clear();
  }
  void add(const char* name, std::string_view value, Form form = Form::quoted);
  std::size_t size() const { return entries.size(); }
  /// The k-th attribute set; its value stays valid until the next add() or clear().
  Attribute operator[](std::size_t k) const;

 private:
  struct Entry {
    const char* name;
    std::size_t begin, end;  // of the value in `values`
    Form form;
  };
  std::vector<Entry> entries;
  std::string values;
};

/// The most edges of a graph whose picture, fitted to a screen of 1280x720, shows its numbers at
/// 14 px or more.
constexpr std::size_t projectedAtMost = 40;

/// The points of the edges' numbers in the picture of `picture`: 14 up to projectedAtMost edges,
/// 13 above.
int numberSize(const Picture& picture);

/// What writeDot adds to the picture or leaves out.
struct DotOptions {
  bool ids = false;    ///< each node and edge named by an id, n0, n1, ... and e0, e1, ... by index
  bool legend = true;  ///< the legend below the graph
  /// an arrowhead at the head of each numbered edge, dir=forward, for Graphviz's own programs;
  /// eulerdraw draws its own, past the number, and lays out without them
  bool arrowheads = true;
};

/// The attributes of a picture's graph, the vertex v<k> for its k-th node and an edge for each of
/// its edges. Each vertex's and edge's are made when asked for, so that a huge graph is described
/// in little more memory than its picture. The picture must outlive it.
class GraphAttributes {
 public:
  GraphAttributes(const Picture& picture, const DotOptions& options);

  std::size_t vertices() const { return picture.nodes.size(); }
  std::size_t edges() const { return picture.edges.size(); }
  std::size_t tail(std::size_t edge) const { return picture.edges[edge].tail; }
  std::size_t head(std::size_t edge) const { return picture.edges[edge].head; }
  /// Whether a positions file pins any vertex.
  bool pinned() const { return anyPinned; }
  /// The length of an edge that the layout asks for (len), in inches: longer between the ellipses
  /// of long names than between the circles of short ones.
  double edgeLength() const { return longNames ? 2.2 : 1.4; }

  /// The attributes of the graph, and the defaults of its vertices and edges, into `into`.
  void graph(Attributes& into) const;
  void vertexDefaults(Attributes& into) const;
  void edgeDefaults(Attributes& into) const;
  /// The attributes of the vertex `index`, added to `into`.
  void vertex(std::size_t index, Attributes& into) const;
  /// The attributes of the edge `index`, added to `into`; its number, when it has one, as a plain
  /// label or, with `whiteGround`, as an HTML-like label on a white ground.
  void edge(std::size_t index, Attributes& into, bool whiteGround = false) const;
  /// The legend, the graph's label, added to `into`: nothing when the options leave it out.
  void legend(Attributes& into) const;

 private:
  const Picture& picture;
  DotOptions options;
  std::vector<std::string> shownNames;  // by node
  bool longNames = false;
  bool anyPinned = false;
};
