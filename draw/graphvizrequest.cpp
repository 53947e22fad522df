#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "graphvizcalls.h"

namespace graphvizcalls {

namespace {

std::string point(const geometry::Point& p) { return number(p.x) + ',' + number(p.y); }

// An edge's pieces as Graphviz's pos reads them: the points of each, the pieces parted by ;, the
// last one led by its arrowhead's tip.
std::string piecesText(const DrawnEdge& drawn) {
  std::string pos;
  for (std::size_t k = 0; k < drawn.pieces.size(); ++k) {
    if (k > 0) pos += ';';
    if (drawn.arrow && k + 1 == drawn.pieces.size()) pos += "e," + point(drawn.arrowTip) + ' ';
    for (std::size_t p = 0; p < drawn.pieces[k].size(); ++p) {
      if (p > 0) pos += ' ';
      pos += point(drawn.pieces[k][p]);
    }
  }
  return pos;
}

}  // namespace

std::string number(double value) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.17g", value);
  return std::string(text, static_cast<std::size_t>(length));
}

void Request::graphAttributes(Attributes& into) const {
  using Form = Attributes::Form;
  described.graph(into);
  described.legend(into);
  into.add("layout", candidate.engine);
  into.add("overlap", candidate.engine == "sfdp" ? "prism" : "scale", Form::plain);
  into.add("splines", candidate.routed ? "true" : "false", Form::plain);
  if (!candidate.start.empty()) into.add("start", candidate.start);
  // Turned once, when laid out: nop2 draws where the layout put everything.
  if (candidate.turn && placement == nullptr) into.add("normalize", number(*candidate.turn), Form::plain);
  if (placement == nullptr) return;
  // nop2 draws every vertex and edge where pos puts them, in points, where they are: it places
  // the legend below them, as the layout did, in the box that holds all that it draws.
  into.add("layout", "nop2");
  into.add("overlap", "true", Form::plain);
  into.add("notranslate", "true", Form::plain);
  into.add("comment", placement->comment);
}

void Request::edgeDefaults(Attributes& into) const {
  const std::size_t first = into.size();
  described.edgeDefaults(into);
  if (candidate.spread != 1) {
    for (std::size_t k = first; k < into.size(); ++k) {
      const Attributes::Attribute len = into[k];
      if (std::string_view(len.name) != "len") continue;
      into.add("len", std::to_string(std::atof(std::string(len.value).c_str()) * candidate.spread), Attributes::Form::plain);
      break;
    }
  }
}

void Request::vertex(std::size_t index, Attributes& into) const {
  using Form = Attributes::Form;
  described.vertex(index, into);
  if (placement == nullptr) return;
  into.add("pos", point(placement->layout.drawing.vertices[index].centre));
  if (!placement->blank) return;
  into.add("color", "black", Form::plain);
  into.add("fillcolor", "white", Form::plain);
  into.add("penwidth", "1", Form::plain);
}

// The arrowhead at the end of an edge's last piece is a forward one, towards the head. An empty
// label is none.
void Request::edge(std::size_t index, Attributes& into) const {
  described.edge(index, into, true);
  if (placement == nullptr || index >= placement->edges.size()) return;
  if (placement->blank) {
    // Nor the walks' line patterns.
    into.add("label", "");
    into.add("color", "black", Attributes::Form::plain);
    into.add("style", "solid", Attributes::Form::plain);
  }
  const DrawnEdge& drawn = placement->edges[index];
  if (drawn.pieces.empty()) return;
  into.add("pos", piecesText(drawn));
  if (drawn.arrow) into.add("dir", "forward", Attributes::Form::plain);
  if (drawn.labelled) into.add("lp", point(drawn.label));
}

}  // namespace graphvizcalls
