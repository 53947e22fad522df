#include "pagewriter.h"

#include <ostream>
#include <string>
#include <vector>

#include "escaping.h"
#include "legend.h"
#include "namesplit.h"
#include "pagesteps.h"

extern const std::string_view pageTemplate;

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

// The trace's outcome as the page's data names it.
const char* outcomeName(SearchTrace::Outcome outcome) {
  using Outcome = SearchTrace::Outcome;
  switch (outcome) {
    case Outcome::notSearched: return "notSearched";
    case Outcome::emptyGraph: return "emptyGraph";
    case Outcome::firstWalkNotClosed: return "firstWalkNotClosed";
    case Outcome::laterWalkNotClosed: return "laterWalkNotClosed";
    case Outcome::notConnected: return "notConnected";
    case Outcome::eulerCircuit: return "eulerCircuit";
  }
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

// An index, or -1 for none (noWalk, noEdge, SearchTrace::noVertex).
std::string signedIndex(std::size_t value) {
  // Printed as a number, the marker would be 18446744073709551615 where std::size_t has 64 bits,
  // which a JavaScript number cannot hold exactly.
  return value == static_cast<std::size_t>(-1) ? std::string("-1") : std::to_string(value);
}

// What the page reads of the solution after each stitch and of each list after each step.
void writeSolutionAndLists(const Picture& picture, const SearchTrace& trace, std::ostream& out) {
  const auto writeIndices = [&](const std::vector<std::size_t>& indices) {
    writeArray(out, indices, [&](std::size_t index) { out << signedIndex(index); });
  };
  const StitchedSolution stitched = stitchedSolution(trace, picture);
  out << ",\n\"stitched\":{\"vertices\":";
  writeIndices(stitched.vertices);
  out << ",\"since\":";
  writeIndices(stitched.vertexSince);
  out << ",\"edges\":";
  writeIndices(stitched.edges);
  out << ",\"edgeSince\":";
  writeIndices(stitched.edgeSince);
  out << "},\n\"removedBy\":";
  writeArray(out, removingEdges(trace, picture), writeIndices);
}

void writeData(const Picture& picture, const SearchTrace& trace, std::string_view narration, std::ostream& out) {
  const std::vector<std::string_view> lines = narrationLines(narration);
  const Legend legend = legendOf(picture);
  out << "{\"title\":" << jsonString(picture.title) << ",\n\"headline\":" << jsonString(legend.headline)
      << ",\n\"edgeCount\":" << trace.edgeCount << ",\"vertexCount\":" << trace.vertices.size()
      << ",\"walkColours\":" << walkColourCount << ",\"walkWidths\":" << walkWidthCount << ",\n\"outcome\":\"" << outcomeName(trace.outcome)
      << "\",\"edgesLeft\":" << trace.edgesLeft << ",\n\"names\":";
  writeArray(out, picture.nodes, [&](const Picture::Node& node) { out << jsonString(escaping::shownName(node.name)); });
  out << ",\n\"odd\":";
  writeArray(out, picture.nodes, [&](const Picture::Node& node) { out << (node.oddDegree ? 1 : 0); });
  out << ",\n\"edges\":";
  writeArray(out, picture.edges, [&](const Picture::Edge& edge) {
    out << '[' << edge.tail << ',' << edge.head << ',' << (edge.oneSided ? 1 : 0) << ']';
  });
  out << ",\n\"lists\":";
  writeArray(out, trace.vertices, [&](const SearchTrace::Vertex& vertex) {
    writeArray(out, vertex.neighbors, [&](std::size_t neighbor) { out << neighbor; });
  });
  out << ",\n\"walks\":";
  std::size_t walk = 0;
  writeArray(out, trace.walks, [&](const SearchTrace::Walk& traced) {
    out << "{\"vertices\":";
    writeArray(out, traced.vertices, [&](std::size_t vertex) { out << vertex; });
    out << ",\"edges\":";
    writeArray(out, picture.walkEdges[walk], [&](std::size_t edge) { out << edge; });
    out << ",\"closed\":" << (traced.closed ? "true" : "false") << ",\"position\":" << traced.stitchPosition
        << ",\"colour\":" << jsonString(walkColour(walk)) << ",\"pattern\":" << jsonString(walkLook(walk).pattern)
        << ",\"width\":" << walkLook(walk).width << "}\n";
    ++walk;
  });
  writeSolutionAndLists(picture, trace, out);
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
  writeArray(out, lines, [&](std::string_view line) { out << jsonString(line) << '\n'; });
  out << "}";
}

// Graphviz's SVG from its <svg> element on, sized by the page instead of in points.
void writeSvg(std::string_view svg, const std::string& label, std::ostream& out) {
  const std::size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return;
  svg.remove_prefix(start);
  const std::size_t tagEnd = svg.find('>');
  std::string tag(svg.substr(0, tagEnd));
  for (const char* attribute : {" width=\"", " height=\""}) {
    const std::size_t at = tag.find(attribute);
    if (at == std::string::npos) continue;
    const std::size_t valueEnd = tag.find('"', at + std::string_view(attribute).size());
    tag.erase(at, valueEnd + 1 - at);
  }
  // Its description is what the page says of the step shown.
  out << tag << " role=\"img\" aria-label=\"" << escaping::htmlText(label) << "\" aria-describedby=\"announce\""
      << svg.substr(tagEnd);
}


// Calls fill(name) for each placeholder @NAME@ of `text`, writing the text between them to `out`.
template <typename Fill>
void fillTemplate(std::string_view text, std::ostream& out, Fill fill) {
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@')) {
    std::size_t end = at + 1;
    while (end < text.size() && text[end] >= 'A' && text[end] <= 'Z') ++end;
    if (end == at + 1 || end == text.size() || text[end] != '@') {
      out << text.substr(0, end);
      text.remove_prefix(end);
      continue;
    }
    out << text.substr(0, at);
    fill(text.substr(at + 1, end - at - 1));
    text.remove_prefix(end + 1);
  }
  out << text;
}

// Each walk's edges in its colour, with its numbers in their shade; the pattern of its lines is
// the SVG's own, kept from Graphviz, once a walk has taken the edge: before, it is a plain line.
// The gap between the two lines of an edge listed at one end only stays a gap. A walk of a later
// round of walkColourCount (class r1) draws its taken edges, and those of the walk being made, as
// much thinner than the others as the picture draws them.
void writeWalkColours(std::ostream& out) {
  out << ".stepping .edge:not(.taken) path { stroke-dasharray: none; }\n"
         ".stepping g.edge path[stroke=\"transparent\"] { stroke: transparent; }\n";
  for (std::size_t walk = 0; walk < walkColourCount; ++walk) {
    out << ".stepping .edge.w" << walk << " path { stroke: " << walkColour(walk) << "; }\n"
        << ".stepping .edge.w" << walk << " text { fill: " << walkLook(walk).number << "; }\n";
  }
  for (std::size_t round = 1; round < walkWidthCount; ++round) {
    const double scale = walkLook(round * walkColourCount).width / WalkLook::walkWidth;
    out << ".stepping .edge.r" << round << " { --taken-width: " << 3 * scale << "px; --walking-width: " << 4 * scale
        << "px; }\n";
  }
}

}  // namespace

void writePage(const Picture& picture, const SearchTrace& trace, std::string_view narration, std::string_view svg,
               std::ostream& out) {
  const std::string title = escaping::htmlText(escaping::displayName(picture.title));
  fillTemplate(pageTemplate, out, [&](std::string_view slot) {
    if (slot == "TITLE") {
      out << title;
    } else if (slot == "WALKCOLOURS") {
      writeWalkColours(out);
    } else if (slot == "NOTE") {
      // A word of the file that the reader cut into names is told above everything else.
      if (picture.nameSplit) out << "<p id=\"note\">" << escaping::htmlText("Note: " + nameSplitNote(*picture.nameSplit)) << "</p>";
    } else if (slot == "SVG") {
      writeSvg(svg, "The graph of " + escaping::displayName(picture.title), out);
    } else if (slot == "DATA") {
      writeData(picture, trace, narration, out);
    }
  });
}
