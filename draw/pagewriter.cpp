/*
 * Writes a search as one self-contained HTML page: style, drawing, data and script all stand in
 * the same file. writePage puts out the fixed markup and calls writeSvg for the drawing and
 * writeData for a JSON object with the graph, the walks, the steps and the narration. The parts
 * refer to one another by index, so the picture, the trace and the narration have to come from the
 * same search. Text for the markup goes through htmlText, text for the JSON through jsonString.
 */
#include "pagewriter.h"

#include <ostream>
#include <string>
#include <vector>

#include "escaping.h"
#include "legend.h"
#include "namesplit.h"
#include "pagesteps.h"

// Both are declared outside the unnamed namespace so that they refer to definitions elsewhere. The
// extern is needed, as a constant pointer at namespace scope is otherwise private to its file.
extern const char* const pageStyle;
extern const char* const pageScript;

namespace {

using Kind = PageStep::Kind;
using escaping::jsonString;

// These words are the values of "kind" in the page's JSON, so a new Kind needs a case here.
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::read: return "read";
    case Kind::report: return "report";
    case Kind::lists: return "lists";
    case Kind::begin: return "begin";
    case Kind::edge: return "edge";
    case Kind::examine: return "examine";
    case Kind::stitch: return "stitch";
    case Kind::outcome: return "outcome";
  }
  // Only a value outside the enumeration gets here; the switch has no default, which lets a
  // compiler warn of a forgotten case.
  return "";
}

// `write` puts out one item and this adds the brackets and commas, so calls can be nested for
// arrays of arrays. The comma goes before each item but the first, since JSON allows none after
// the last; an empty container gives [].
template <typename Items, typename Write>
void writeArray(std::ostream& out, const Items& items, Write write) {
  out << '[';
  bool first = true;
  for (const auto& item : items) {
    if (!first) out << ',';
    first = false;
    write(item);
  }
  out << ']';
}

// An index, or -1 for none (noWalk, SearchTrace::noVertex).
std::string signedIndex(std::size_t value) {
  // Printed as a number, the marker would be 18446744073709551615 where std::size_t has 64 bits,
  // which a JavaScript number cannot hold exactly.
  return value == static_cast<std::size_t>(-1) ? std::string("-1") : std::to_string(value);
}

// Writes a single JSON object. Texts are not passed through htmlText here, because the content of
// a script element is not decoded and "&amp;" would stay five characters.
void writeData(const Picture& picture, const SearchTrace& trace, std::string_view narration, std::ostream& out) {
  // The lines are views into `narration`, not copies, so its text has to stay alive until the last
  // array is written.
  const std::vector<std::string_view> lines = narrationLines(narration);
  const Legend legend = legendOf(picture);
  out << "{\"title\":" << jsonString(picture.title) << ",\n\"headline\":" << jsonString(legend.headline)
      << ",\n\"edgeCount\":" << trace.edgeCount << ",\"vertexCount\":" << trace.vertices.size()
      << ",\"walkColours\":" << walkColourCount << ",\n\"names\":";
  writeArray(out, picture.nodes, [&](const Picture::Node& node) { out << jsonString(escaping::shownName(node.name)); });
  out << ",\n\"odd\":";
  writeArray(out, picture.nodes, [&](const Picture::Node& node) { out << (node.oddDegree ? 1 : 0); });
  out << ",\n\"edges\":";
  writeArray(out, picture.edges, [&](const Picture::Edge& edge) {
    // A row is tail, head and a flag: [0,1,1] joins nodes 0 and 1 and is listed at one end only.
    out << '[' << edge.tail << ',' << edge.head << ',' << (edge.oneSided ? 1 : 0) << ']';
  });
  out << ",\n\"lists\":";
  // One inner array for each vertex, in the order of trace.vertices: [[1,2],[0]] for two vertices
  // with two neighbours and one.
  writeArray(out, trace.vertices, [&](const SearchTrace::Vertex& vertex) {
    writeArray(out, vertex.neighbors, [&](std::size_t neighbor) { out << neighbor; });
  });
  out << ",\n\"walks\":";
  // writeArray hands over the item without its index, so the walk is counted here. It picks the
  // edges and the colour and may go up only after both are written; picture.walkEdges needs an
  // entry for each walk of the trace.
  std::size_t walk = 0;
  writeArray(out, trace.walks, [&](const SearchTrace::Walk& traced) {
    out << "{\"vertices\":";
    writeArray(out, traced.vertices, [&](std::size_t vertex) { out << vertex; });
    out << ",\"edges\":";
    writeArray(out, picture.walkEdges[walk], [&](std::size_t edge) { out << edge; });
    // The flag is spelled out because a stream prints a bool as 1 or 0 by default.
    out << ",\"closed\":" << (traced.closed ? "true" : "false") << ",\"position\":" << traced.stitchPosition
        << ",\"colour\":" << jsonString(walkColour(walk)) << "}\n";
    ++walk;
  });
  out << ",\n\"linesRead\":";
  writeArray(out, trace.linesRead, [&](const SearchTrace::LineRead& read) {
    out << "{\"vertex\":" << signedIndex(read.position) << ",\"name\":" << jsonString(escaping::shownName(read.vertex))
        << ",\"neighbors\":";
    writeArray(out, read.neighbors, [&](std::size_t vertex) { out << vertex; });
    out << "}\n";
  });
  out << ",\n\"steps\":";
  writeArray(out, pageSteps(trace, lines.size()), [&](const PageStep& step) {
    out << "{\"kind\":\"" << kindName(step.kind) << "\",\"lines\":[" << step.firstLine << ',' << step.endLine
        << "],\"walk\":" << signedIndex(step.walk) << ",\"taken\":" << step.taken
        << ",\"solution\":" << step.inSolution << ",\"index\":" << step.index << "}\n";
  });
  out << ",\n\"narration\":";
  // The line feed stands outside the quotation marks, where JSON ignores it; it keeps a long
  // narration from becoming one enormous line of the page.
  writeArray(out, lines, [&](std::string_view line) { out << jsonString(line) << '\n'; });
  out << "}";
}

// Graphviz's SVG from its <svg> element on, sized by the page instead of in points.
void writeSvg(std::string_view svg, const std::string& label, std::ostream& out) {
  // What Graphviz writes before this element, such as the XML declaration and the document type,
  // has no place in the body of an HTML page.
  const std::size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return;
  svg.remove_prefix(start);
  const std::size_t tagEnd = svg.find('>');
  // Holds the opening tag without its closing bracket, which leaves room to remove and add
  // attributes.
  std::string tag(svg.substr(0, tagEnd));
  // The space in front keeps the search from matching the end of a longer name such as
  // stroke-width.
  for (const char* attribute : {" width=\"", " height=\""}) {
    const std::size_t at = tag.find(attribute);
    if (at == std::string::npos) continue;
    // Searches from behind the opening quotation mark. In <svg width="62pt" the attribute begins
    // at 4, the value at 12 and the closing mark is at 16, so 13 characters go and <svg is left.
    const std::size_t valueEnd = tag.find('"', at + std::string_view(attribute).size());
    tag.erase(at, valueEnd + 1 - at);
  }
  // The rest of the drawing is taken from the closing bracket on, so it also ends the tag that was
  // just extended.
  out << tag << " role=\"img\" aria-label=\"" << escaping::htmlText(label) << "\"" << svg.substr(tagEnd);
}

}  // namespace

void writePage(const Picture& picture, const SearchTrace& trace, std::string_view narration, std::string_view svg,
               std::ostream& out) {
  // htmlText comes last, so that nothing alters the entities it makes. The result is used both as
  // the page's title and in its heading.
  const std::string title = escaping::htmlText(escaping::displayName(picture.title));
  // The policy lets the browser load nothing and allows only inline style and script. A style
  // sheet, font or picture linked from here would be blocked.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
         "script-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << title << ": Hierholzer's method step by step</title>\n<style>\n"
      << pageStyle;
  // One pair of rules for each colour, from class w0 on. They follow pageStyle because of two
  // rules of equal weight the later one wins.
  for (std::size_t walk = 0; walk < walkColourCount; ++walk) {
    out << ".stepping .edge.w" << walk << " path { stroke: " << walkColour(walk) << "; }\n"
        << ".stepping .edge.w" << walk << " text { fill: " << walkColour(walk) << "; }\n";
  }
  out << "</style>\n</head>\n<body>\n"
      << "<header><h1>Hierholzer's method on <span class=\"file\">" << title << "</span></h1>";
  // A word of the file that the reader cut into names is told above everything else.
  if (picture.nameSplit) out << "<p id=\"note\">" << escaping::htmlText("Note: " + nameSplitNote(*picture.nameSplit)) << "</p>";
  out << "</header>\n"
      << "<main>\n"
         "<section id=\"panel\" aria-label=\"The step\">\n"
         "<div id=\"controls\" role=\"group\" aria-label=\"Stepping\">\n"
         "<button type=\"button\" id=\"first\" title=\"First step (Home)\">First</button>\n"
         "<button type=\"button\" id=\"previous\" title=\"Previous step (left arrow)\">\u25C0 Back</button>\n"
         "<button type=\"button\" id=\"play\" aria-pressed=\"false\" title=\"Play or pause\">Play</button>\n"
         "<button type=\"button\" id=\"next\" title=\"Next step (right arrow)\">Next \u25B6</button>\n"
         "<button type=\"button\" id=\"last\" title=\"Last step (End)\">Last</button>\n"
         "<label for=\"speed\">Speed</label>\n<select id=\"speed\">"
         "<option value=\"2000\">slow</option><option value=\"800\" selected>normal</option>"
         "<option value=\"250\">fast</option><option value=\"40\">fastest</option></select>\n"
         "<input type=\"range\" id=\"slider\" min=\"1\" max=\"1\" value=\"1\" aria-label=\"Step\">\n"
         "<output id=\"position\" for=\"slider\" aria-live=\"polite\"></output>\n"
         "</div>\n"
         "<h2 id=\"caption\">The script of this page steps through the search; it needs JavaScript.</h2>\n"
         "<div id=\"practice\">"
         "<button type=\"button\" id=\"predict\" aria-pressed=\"false\" title=\"Pick each edge before the walk takes it\">"
         "Predict the next edge</button> <span id=\"tally\" aria-live=\"polite\"></span>"
         "<div id=\"question\" hidden><p id=\"ask\"></p><div id=\"choices\" role=\"group\" aria-label=\"Edges to pick\"></div></div>"
         "<p id=\"verdict\" aria-live=\"polite\" hidden></p></div>\n"
         "<div id=\"result\">\n<h3>Current solution</h3>\n<ol id=\"solution\" start=\"0\"></ol>\n"
         "<p id=\"walking\" hidden></p>\n</div>\n"
         "<div id=\"method\">\n<h3>Hierholzer's method</h3>\n<ol id=\"parts\">"
         "<li>Read the file, verify it, and add each edge listed at one end only to the other end's list.</li>"
         "<li>First walk: from Vertices[0], leave each vertex by the last unused edge in its list, until stuck.</li>"
         "<li>Examine the solution, vertex by vertex, for one that still has unused edges.</li>"
         "<li>New walk: from that vertex, the same way on the unused edges, back to where it began.</li>"
         "<li>Stitch: the new walk takes the place of that vertex in the solution.</li>"
         "<li>The outcome: with every edge used once, the solution is an Euler circuit.</li>"
         "</ol>\n</div>\n"
         "<details id=\"told\" open>\n<summary>Narration</summary>\n<pre id=\"narration\"></pre>\n"
         "<button type=\"button\" id=\"whole\" hidden></button>\n"
         "<p id=\"silent\" hidden></p>\n</details>\n"
         "<div id=\"made\">\n<h3>Walks</h3>\n<ul id=\"walks\"></ul>\n</div>\n"
         "</section>\n<figure id=\"drawing\">\n";
  writeSvg(svg, "The graph of " + escaping::displayName(picture.title), out);
  out << "<div id=\"view\" role=\"group\" aria-label=\"Zoom\">"
         "<button type=\"button\" id=\"zoomin\" title=\"Zoom in (+)\" aria-label=\"Zoom in\">+</button>"
         "<button type=\"button\" id=\"zoomout\" title=\"Zoom out (-)\" aria-label=\"Zoom out\">\u2212</button>"
         "<button type=\"button\" id=\"zoomreset\" title=\"The whole drawing (0)\" aria-label=\"Whole drawing\">0</button>"
         "</div>\n"
         "<figcaption id=\"key\">Double border: Vertices[0], where the search begins. Yellow: odd degree. "
         "Dashed: listed at one end only. Thick border: the vertex of this step. "
         "Numbers on the edges: their places in the current solution, or in the walk being made. "
         "Small numbers by the vertices: their edges still unused. Wheel, drag, + - 0: zoom and pan.</figcaption>\n"
         "</figure>\n</main>\n"
         "<script type=\"application/json\" id=\"search\">";
  // The type keeps the browser from running the data as a script. The element stands before the
  // script because an inline script runs as soon as it is parsed and finds only the elements above
  // it.
  writeData(picture, trace, narration, out);
  // The script goes in unescaped, so its text must not contain a closing script tag, even in a
  // string or a comment.
  out << "</script>\n<script>\n" << pageScript << "</script>\n</body>\n</html>\n";
}
