#include "dotwriter.h"

#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "escaping.h"
#include "legend.h"

namespace {

// Okabe and Ito's yellow, which the walks' palette leaves out, and a grey.
const char* const oddFill = "#F0E442";
const char* const unusedColour = "#A0A0A0";

// A pinned node's place, in inches as Graphviz reads pos, with a ! that keeps it there. The
// numbers take the fewest digits that read back as the same number.
void writePin(const Picture::Node& node, std::ostream& out) {
  char text[64];
#ifdef __EMSCRIPTEN__
  // emscripten's C++ library has no std::to_chars of a double; its module takes no positions file,
  // so there 17 digits, which read back as the same number too, are no longer than need be.
  char* const end = text + std::snprintf(text, sizeof text, "%.17g,%.17g", node.x, node.y);
#else
  char* end = std::to_chars(text, text + sizeof text, node.x).ptr;
  *end++ = ',';
  end = std::to_chars(end, text + sizeof text, node.y).ptr;
#endif
  out << ", pos=\"";
  out.write(text, end - text);
  out << "!\"";
}

void writeNode(const Picture::Node& node, const std::string& shown, std::size_t index, bool id, std::ostream& out) {
  using escaping::quoted;
  out << "  v" << index << " [";
  if (id) out << "id=n" << index << ", ";
  out << "label=" << quoted(escaping::labelValue(shown));
  if (node.pinned) writePin(node, out);
  if (node.start) out << ", peripheries=2";
  if (node.oddDegree) out << ", fillcolor=" << quoted(oddFill);
  if (node.endOfWalk != noWalk) {
    out << ", color=" << quoted(walkColour(node.endOfWalk)) << ", penwidth=4";
  }
  out << "];\n";
}

void writeEdge(const Picture::Edge& edge, std::size_t index, bool id, std::ostream& out) {
  using escaping::quoted;
  out << "  v" << edge.tail << " -- v" << edge.head << " [";
  if (id) out << "id=e" << index << ", ";
  if (edge.number == 0) {
    out << "color=" << quoted(unusedColour);
  } else {
    const char* const colour = walkColour(edge.walk);
    out << "label=" << quoted(std::to_string(edge.number)) << ", color=" << quoted(colour) << ", fontcolor=" << quoted(colour);
  }
  if (edge.oneSided) out << ", style=dashed";
  out << "];\n";
}

// Two columns: the texts, aligned left, in the second; before each walk's line, in the first, a
// bar in the walk's colour. No text spans both columns, since Graphviz would share out its width
// between them and part the bars from their lines. The bar is a cell, not a text such as a line of
// box-drawing characters, which Graphviz would measure with other fonts than the viewer's.
void writeLegend(const Picture& picture, std::ostream& out) {
  using escaping::htmlText;
  const Legend legend = legendOf(picture);
  out << "  label=<<table border=\"0\" cellborder=\"0\" cellspacing=\"3\" cellpadding=\"1\">\n"
      << "    <tr><td></td><td align=\"left\"><b>" << htmlText(legend.headline) << "</b></td></tr>\n";
  for (std::size_t walk = 0; walk < legend.walkLines.size(); ++walk) {
    out << "    <tr><td width=\"28\" height=\"4\" fixedsize=\"true\" bgcolor=\"" << walkColour(walk)
        << "\"></td><td align=\"left\">" << htmlText(legend.walkLines[walk]) << "</td></tr>\n";
  }
  for (const std::string& note : legend.notes) {
    out << "    <tr><td></td><td align=\"left\">" << htmlText(note) << "</td></tr>\n";
  }
  out << "  </table>>;\n";
}

}  // namespace

void writeDot(const Picture& picture, std::ostream& out, const DotOptions& options) {
  // Circles suit names of a letter or two; longer names would blow theirs up, so every vertex of
  // such a graph is an ellipse instead, with longer edges between the wider shapes.
  std::vector<std::string> shownNames;
  shownNames.reserve(picture.nodes.size());
  bool longNames = false;
  for (const Picture::Node& node : picture.nodes) {
    shownNames.push_back(escaping::shownName(node.name));
    longNames = longNames || shownNames.back().size() > 3;
  }
  // Scaling removes overlaps and keeps the shape of the layout and the lengths of its edges; for
  // the large graphs that go to sfdp, its own overlap removal is the faster. Edges are straight,
  // parallel ones bowed apart: routing them around the vertices takes minutes for a graph of a
  // few hundred edges, and the Graphviz of Debian 12 (2.43) can crash in it. nodesep sets how far apart they bow.
  const char* const overlap = picture.layout == "sfdp" ? "prism" : "scale";
  out << "graph eulerdraw {\n"
      << "  graph [layout=" << escaping::quoted(picture.layout) << ", overlap=" << overlap
      << ", splines=false, outputorder=edgesfirst, pad=0.3, fontname=\"Helvetica\", fontsize=14, labelloc=b, "
         "labeljust=l, nodesep=0.5];\n"
      << "  node [shape=" << (longNames ? "ellipse" : "circle")
      << ", style=filled, fillcolor=white, fontname=\"Helvetica\", fontsize=14, margin=0.04];\n"
      << "  edge [penwidth=2, len=" << (longNames ? "2.2" : "1.4") << ", fontname=\"Helvetica-Bold\", fontsize=13];\n";
  for (std::size_t index = 0; index < picture.nodes.size(); ++index) {
    writeNode(picture.nodes[index], shownNames[index], index, options.ids, out);
  }
  for (std::size_t index = 0; index < picture.edges.size(); ++index) {
    writeEdge(picture.edges[index], index, options.ids, out);
  }
  if (options.legend) writeLegend(picture, out);
  out << "}\n";
}
