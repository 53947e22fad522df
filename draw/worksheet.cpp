/*
 * Draws all the graphs into one PDF inside a child process and hands the parent either that PDF or
 * a reason for failure. The two sides share no variables, so the child's result travels as a
 * single string whose first character tells a PDF from a refusal. The parent strips that mark and
 * fills in either the output or the failure.
 */
#include "worksheet.h"

#include <cstdio>
#include <iomanip>
#include <sstream>

#ifdef EULERDRAW_WORKSHEET
#include "graphattributes.h"
#include "graphvizcalls.h"
#include "laidout.h"
#include "sheetcalls.h"
#endif

Paper paperNamed(const std::string& option) {
  if (option == "letter") return {"US letter", 612, 792};
  return {"A4", 595.28, 841.89};
}

#ifdef EULERDRAW_WORKSHEET

namespace {

// What the child sends back begins with one of these: the PDF follows, or why a graph is refused.
constexpr char drawnMark = 'P';
constexpr char refusedMark = 'R';

std::string tooLarge(const SheetGraph& graph, const Paper& paper, double scale) {
  std::ostringstream reason;
  reason << graph.name << " is too large for a page of " << paper.name << ": drawn to fit, its numbers would be "
         << std::fixed << std::setprecision(1) << numberSize(graph.picture) * scale << std::defaultfloat << " points high, and "
         << smallestNumbers
         << " is the least that prints readably; draw it alone with -T pdf";
  return reason.str();
}

// Lays out and draws every graph, in the child process: the PDF, or a refusal, into `output`.
bool drawSheets(const std::vector<SheetGraph>& graphs, const Paper& paper, std::string& output) {
  sheetcalls::SheetPages pages({paper.width, paper.height});
  std::string refusal;
  DotOptions options;
  options.legend = false;  // the pages wrap it to their width
  options.arrowheads = false;
  for (const SheetGraph& graph : graphs) {
    const bool drawn = withLayout(graph.picture, options, graph.search, [&](const LaidOut& laid) {
      double scale = 0;
      if (!pages.scaleToFit(laid, graph, scale)) return false;
      // Numbers of 14 points at a scale of 0.5 would print at 7, below 8, and are refused; exactly
      // 8 passes. Returning true keeps a refusal apart from a failed layout.
      if (numberSize(graph.picture) * scale < smallestNumbers) {
        refusal = tooLarge(graph, paper, scale);
        return true;
      }
      return pages.add(laid, graph);
    });
    if (!drawn) {
      std::fprintf(stderr, "Graphviz could not lay out %s\n", graph.name.c_str());
      return false;
    }
    if (!refusal.empty()) {
      output = refusedMark + refusal;
      return true;
    }
  }
  std::string pdf, reason;
  if (!pages.finish(pdf, reason)) {
    // The parentheses make a std::string first; a char plus a literal would be pointer arithmetic.
    output = refusedMark + ("cairo could not make the PDF: " + reason);
    return true;
  }
  output = drawnMark + pdf;
  return true;
}

}  // namespace

Rendering renderWorksheet(const std::vector<SheetGraph>& graphs, const Paper& paper, double timeLimit) {
  const std::string layout = graphs.empty() ? "neato" : graphs.front().picture.layout;
  // The graphs share one allowance: three at 10 seconds each get 30 together, however unevenly
  // they use it.
  Rendering rendering = graphvizcalls::isolated(layout, timeLimit * static_cast<double>(graphs.size()),
                                                [&](std::string& output) { return drawSheets(graphs, paper, output); });
  if (!rendering.failure.empty()) return rendering;
  // Emptiness is tested first, since an empty output has no mark to read.
  if (rendering.output.empty() || rendering.output[0] != drawnMark) {
    rendering.failure = rendering.output.empty() ? "the child gave nothing back" : rendering.output.substr(1);
    rendering.output.clear();
    return rendering;
  }
  rendering.output.erase(0, 1);
  return rendering;
}

#else

Rendering renderWorksheet(const std::vector<SheetGraph>&, const Paper&, double) {
  Rendering rendering;
  rendering.failure = "this eulerdraw was built without Graphviz and cairo, and makes no worksheets";
  return rendering;
}

#endif
