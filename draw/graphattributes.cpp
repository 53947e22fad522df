#include "graphattributes.h"

#include <charconv>
#include <cstdio>

#include "escaping.h"
#include "legend.h"

namespace {

// Okabe and Ito's yellow, which the walks' palette leaves out, and the page's grey of an edge not
// yet walked, lighter than any walk's line in greyscale.
const char* const oddFill = "#F0E442";
const char* const unusedColour = "#C4C4C4";

// A pinned node's place, in inches as Graphviz reads pos, with a ! that keeps it there. The
// numbers take the fewest digits that read back as the same number.
std::string pin(const Picture::Node& node) {
  char text[64];
#ifdef __EMSCRIPTEN__
  // emscripten's C++ library has no std::to_chars of a double; its module takes no positions file,
  // so there 17 digits, which read back as the same number too, are no longer than need be.
  char* end = text + std::snprintf(text, sizeof text, "%.17g,%.17g", node.x, node.y);
#else
  char* end = std::to_chars(text, text + sizeof text, node.x).ptr;
  *end++ = ',';
  end = std::to_chars(end, text + sizeof text, node.y).ptr;
#endif
  *end++ = '!';
  return std::string(text, end);
}

// The legend's texts break at blanks into lines of about this many characters: a long headline
// would otherwise make the picture a strip far wider than its drawing.
constexpr std::size_t legendLineLength = 64;

// `text` as the HTML of a cell, in lines of about legendLineLength characters; a word longer than
// that stands alone on its line. Characters are counted as UTF-8 lead bytes.
std::string wrapped(const std::string& text) {
  std::string html;
  std::size_t lineLength = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    std::size_t length = 0;
    for (const char byte : word) length += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    if (lineLength > 0 && lineLength + 1 + length > legendLineLength) {
      html += "<br/>";
      lineLength = 0;
    } else if (start > 0) {
      html += ' ';
      ++lineLength;
    }
    html += escaping::htmlText(word);
    lineLength += length;
    start = end + 1;
  }
  return html;
}


// A width in points as Graphviz reads it: 3, 2, 1.5.
std::string points(double width) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", width);
  return text;
}

// Two columns: the texts, aligned left, in the second; before each walk's line, in the first, a
// line in the walk's colour and pattern, drawn as the bottom border of a cell. No text spans both
// columns, since Graphviz would share out its width between them and part the lines from their
// texts. The line is a cell, not a text such as a line of box-drawing characters, which Graphviz
// would measure with other fonts than the viewer's.
std::string legendTable(const Picture& picture) {
  const Legend legend = legendOf(picture);
  const std::string textCell = "<td align=\"left\" balign=\"left\">";
  std::string table = "<table border=\"0\" cellborder=\"0\" cellspacing=\"3\" cellpadding=\"1\">\n"
                      "    <tr><td></td>" + textCell + "<b>" + wrapped(legend.headline) + "</b></td></tr>\n";
  for (std::size_t walk = 0; walk < legend.walkLines.size(); ++walk) {
    const WalkLook look = walkLook(walk);
    // A cell's border takes whole points: a thin walk's line is 1 point wide here, against 3.
    table += "    <tr><td width=\"40\" height=\"8\" fixedsize=\"true\" border=\"" +
             std::to_string(static_cast<int>(look.width)) + "\" sides=\"b\" color=\"" + look.line + "\"";
    if (std::string(look.pattern) != "solid") table += std::string(" style=\"") + look.pattern + "\"";
    table += "></td>" + textCell + wrapped(legend.walkLines[walk]) + "</td></tr>\n";
  }
  std::vector<std::string> notes = legend.notes;
  // Shown whole on a screen, a large graph's numbers are too small to read: the legend says how
  // large they are at the picture's own size, 96 pixels to the inch, as Graphviz renders a bitmap.
  if (picture.edges.size() > projectedAtMost) {
    notes.push_back("at full size (100%) the numbers are " + std::to_string(numberSize(picture) * 96 / 72) +
                    " px high; shown whole on a projector they are smaller");
  }
  for (const std::string& note : notes) table += "    <tr><td></td>" + textCell + wrapped(note) + "</td></tr>\n";
  table += "  </table>";
  return table;
}

// An edge that the file listed at one end only is a double line, two lines with a gap between them,
// in the pattern of the walk that took it.
std::string doubled(const char* colour) { return std::string(colour) + ":transparent:" + colour; }

}  // namespace

void Attributes::add(const char* name, std::string_view value, Form form) {
  entries.push_back({name, values.size(), values.size() + value.size(), form});
  values.append(value);
}

Attributes::Attribute Attributes::operator[](std::size_t k) const {
  const Entry& entry = entries[k];
  return {entry.name, std::string_view(values).substr(entry.begin, entry.end - entry.begin), entry.form};
}

GraphAttributes::GraphAttributes(const Picture& picture, const DotOptions& options) : picture(picture), options(options) {
  // Circles suit names of a letter or two; longer names would blow theirs up, so every vertex of
  // such a graph is an ellipse instead, with longer edges between the wider shapes.
  shownNames.reserve(picture.nodes.size());
  for (const Picture::Node& node : picture.nodes) {
    shownNames.push_back(escaping::shownName(node.name));
    longNames = longNames || shownNames.back().size() > 3;
    anyPinned = anyPinned || node.pinned;
  }
}

// Scaling removes overlaps and keeps the shape of the layout and the lengths of its edges; for
// the large graphs that go to sfdp, its own overlap removal is the faster. Edges are straight,
// parallel ones bowed apart: routing them around the vertices takes minutes for a graph of a
// few hundred edges, and the Graphviz of Debian 12 (2.43) can crash in it. nodesep sets how far
// apart they bow.
void GraphAttributes::graph(Attributes& into) const {
  using Form = Attributes::Form;
  into.add("layout", picture.layout);
  into.add("overlap", picture.layout == "sfdp" ? "prism" : "scale", Form::plain);
  into.add("splines", "false", Form::plain);
  into.add("outputorder", "edgesfirst", Form::plain);
  into.add("pad", "0.3", Form::plain);
  into.add("fontname", "Helvetica");
  into.add("fontsize", "14", Form::plain);
  into.add("labelloc", "b", Form::plain);
  into.add("labeljust", "l", Form::plain);
  into.add("nodesep", "0.5", Form::plain);
}

void GraphAttributes::vertexDefaults(Attributes& into) const {
  using Form = Attributes::Form;
  into.add("shape", longNames ? "ellipse" : "circle", Form::plain);
  into.add("style", "filled", Form::plain);
  into.add("fillcolor", "white", Form::plain);
  into.add("fontname", "Helvetica");
  into.add("fontsize", "14", Form::plain);
  into.add("margin", "0.04", Form::plain);
}

void GraphAttributes::edgeDefaults(Attributes& into) const {
  using Form = Attributes::Form;
  into.add("penwidth", points(WalkLook::walkWidth), Form::plain);
  into.add("len", longNames ? "2.2" : "1.4", Form::plain);  // edgeLength()
  into.add("fontname", "Helvetica-Bold");
  into.add("fontsize", std::to_string(numberSize(picture)), Form::plain);
}

void GraphAttributes::vertex(std::size_t index, Attributes& into) const {
  using Form = Attributes::Form;
  const Picture::Node& node = picture.nodes[index];
  if (options.ids) into.add("id", "n" + std::to_string(index), Form::plain);
  into.add("label", escaping::labelValue(shownNames[index]));
  if (node.pinned) into.add("pos", pin(node));
  if (node.start) into.add("peripheries", "2", Form::plain);
  if (node.oddDegree) into.add("fillcolor", oddFill);
  if (node.endOfWalk != noWalk) {
    into.add("color", walkColour(node.endOfWalk));
    into.add("penwidth", "4", Form::plain);
  }
}

void GraphAttributes::edge(std::size_t index, Attributes& into, bool whiteGround) const {
  using Form = Attributes::Form;
  const Picture::Edge& edge = picture.edges[index];
  if (options.ids) into.add("id", "e" + std::to_string(index), Form::plain);
  const char* const colour = edge.number == 0 ? unusedColour : walkColour(edge.walk);
  if (edge.number != 0) {
    const std::string number = std::to_string(edge.number);
    if (whiteGround) {
      // A text label has no ground, and would let the lines that it stands on run through its
      // digits.
      into.add("label", "<table border=\"0\" cellborder=\"0\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=\"white\"><tr><td>" +
                            number + "</td></tr></table>", Form::html);
    } else {
      into.add("label", number);
    }
  }
  into.add("color", edge.oneSided ? doubled(colour) : colour);
  if (edge.number != 0) {
    const WalkLook look = walkLook(edge.walk);
    into.add("fontcolor", look.number);
    // The edge runs from the vertex that the walk left, so the arrowhead points the walk's way.
    if (options.arrowheads) into.add("dir", "forward", Form::plain);
    if (std::string(look.pattern) != "solid") into.add("style", look.pattern, Form::plain);
  }
  // A thin walk's edges are half as wide as the others; each line of a double line is two thirds
  // as wide as its walk's line.
  const double width = edge.number != 0 ? walkLook(edge.walk).width : WalkLook::walkWidth;
  if (edge.oneSided) {
    into.add("penwidth", points(width * 2 / 3), Form::plain);
  } else if (width != WalkLook::walkWidth) {
    into.add("penwidth", points(width), Form::plain);
  }
}

void GraphAttributes::legend(Attributes& into) const {
  if (options.legend) into.add("label", legendTable(picture), Attributes::Form::html);
}

// 14 for a graph that is shown whole on a projector, where that keeps the numbers 14 px or more on a
// screen of 1280x720; a point less for a larger one, whose numbers, shown whole, are too small
// anyway, and find a free place more often.
int numberSize(const Picture& picture) { return picture.edges.size() <= projectedAtMost ? 14 : 13; }
