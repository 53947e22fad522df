/*
 * Streams a picture as an undirected DOT graph: defaults first, since DOT applies them only to
 * what follows, then vertices, edges and the legend. GraphAttributes decides what each statement
 * says; the code here only spells it out. One attribute list serves all the statements in turn.
 */
#include "dotwriter.h"

#include <ostream>

#include "escaping.h"
#include "graphattributes.h"

namespace {

// `attributes` as DOT writes a list of them: name=value, one after the other.
void writeList(const Attributes& attributes, std::ostream& out) {
  for (std::size_t k = 0; k < attributes.size(); ++k) {
    const Attributes::Attribute attribute = attributes[k];
    if (k > 0) out << ", ";
    out << attribute.name << '=';
    // Only the quoted form is escaped here; plain and HTML values go out as they stand and must
    // already be valid DOT.
    switch (attribute.form) {
      case Attributes::Form::plain: out << attribute.value; break;
      case Attributes::Form::quoted: out << escaping::quoted(attribute.value); break;
      case Attributes::Form::html: out << '<' << attribute.value << '>'; break;
    }
  }
}

// "  graph [...];" with the attributes that `describe` adds to an empty list.
template <typename Describe>
void writeStatement(const char* before, Attributes& attributes, Describe describe, std::ostream& out) {
  attributes.clear();
  describe(attributes);
  out << before << " [";
  writeList(attributes, out);
  out << "];\n";
}

}  // namespace

void writeDot(const Picture& picture, std::ostream& out, const DotOptions& options) {
  const GraphAttributes graph(picture, options);
  Attributes attributes;
  out << "graph eulerdraw {\n";
  writeStatement("  graph", attributes, [&](Attributes& into) { graph.graph(into); }, out);
  writeStatement("  node", attributes, [&](Attributes& into) { graph.vertexDefaults(into); }, out);
  writeStatement("  edge", attributes, [&](Attributes& into) { graph.edgeDefaults(into); }, out);
  for (std::size_t index = 0; index < graph.vertices(); ++index) {
    // Vertices go by index, so the identifiers are unique and need no quoting: an edge from 0 to 2
    // reads v0 -- v2.
    out << "  v" << index;
    writeStatement("", attributes, [&](Attributes& into) { graph.vertex(index, into); }, out);
  }
  for (std::size_t index = 0; index < graph.edges(); ++index) {
    out << "  v" << graph.tail(index) << " -- v" << graph.head(index);
    writeStatement("", attributes, [&](Attributes& into) { graph.edge(index, into); }, out);
  }
  // The legend bypasses writeStatement(), so the attributes of the last statement must be cleared
  // here.
  attributes.clear();
  graph.legend(attributes);
  if (attributes.size() > 0) {
    out << "  ";
    writeList(attributes, out);
    out << ";\n";
  }
  out << "}\n";
}
