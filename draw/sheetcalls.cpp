#include "sheetcalls.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <cairo-pdf.h>
#include <cairo.h>
#include <graphviz/gvplugin.h>
#include <graphviz/gvplugin_device.h>

#include "placedgraph.h"

namespace sheetcalls {

namespace {

constexpr double margin = 36;       // points round the page, which printers leave white
constexpr double lineBand = 36;     // points from the top margin to the drawing, for the line of text
constexpr double fontSize = 14;     // of that line, at most
constexpr double largestScale = 2;  // a small graph is drawn larger, up to this
constexpr double legendSize = 11;   // points, the legend's text
constexpr double legendLead = 14;   // points from one line of the legend to the next
constexpr double legendGap = 12;    // points between the drawing and the legend
constexpr double barIndent = 28;    // points from the margin to a walk's text, after its bar

// Graphviz renders with cairo onto a context that it is given only through a device of its own:
// this one draws there and writes nothing, so that the pages stay the caller's.
void drawsNothing(GVJ_t*) {}
gvdevice_engine_t deviceEngine = {drawsNothing, drawsNothing, drawsNothing};
gvdevice_features_t deviceFeatures = {GVDEVICE_DOES_TRUECOLOR, {0., 0.}, {0., 0.}, {72., 72.}};
gvplugin_installed_t devices[] = {{0, const_cast<char*>("worksheet:cairo"), 0, &deviceEngine, &deviceFeatures},
                                  {0, nullptr, 0, nullptr, nullptr}};
gvplugin_api_t deviceApis[] = {{API_device, devices}, {static_cast<api_t>(0), nullptr}};
gvplugin_library_t deviceLibrary = {const_cast<char*>("worksheet"), deviceApis};

// The context that laid the graphs out, with the device above added to it.
GVC_t* sheetContext() {
  static GVC_t* const context = [] {
    gvAddLibrary(graphvizcalls::context(), &deviceLibrary);
    return graphvizcalls::context();
  }();
  return context;
}

// The box that Graphviz renders of the placed `graph`: its bounding box, the pad round it, in
// points, and the corners of the bounding box.
struct Drawn {
  double width = 0, height = 0;
  double left = 0, top = 0;
};
Drawn drawnSize(Agraph_t* graph) {
  const char* const padText = agget(graph, const_cast<char*>("pad"));
  const double pad = padText != nullptr && *padText != '\0' ? std::atof(padText) * 72 : 4;
  const boxf box = GD_bb(graph);
  return {box.UR.x - box.LL.x + 2 * pad, box.UR.y - box.LL.y + 2 * pad, box.LL.x, box.UR.y};
}

// Builds the graph that `placement` places and gives it to `draw`, laid out where it says.
bool withPlacedGraph(const LaidOut& laid, const graphvizcalls::Placement& placement,
                     const std::function<void(Agraph_t*)>& draw) {
  return graphvizcalls::withPlaced(graphvizcalls::Request(laid.graph, laid.candidate, &placement), [](Agraph_t*) {},
                                   [&](Agraph_t* placed) {
                                     draw(placed);
                                     return true;
                                   });
}

void drawLine(cairo_t* cr, const PageSize& size, const std::string& text) {
  cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, fontSize);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  const double room = size.width - 2 * margin;
  if (extents.x_advance > room) cairo_set_font_size(cr, fontSize * room / extents.x_advance);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, margin, margin + fontSize);
  cairo_show_text(cr, text.c_str());
}

double advance(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// `text` cut at its blanks into lines no wider than `width` as cairo measures them in `cr`'s font;
// a word wider than that stands on a line of its own.
std::vector<std::string> wrapped(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string longer = lines.back().empty() ? word : lines.back() + ' ' + word;
    if (!lines.back().empty() && advance(cr, longer) > width) {
      lines.push_back(word);
    } else {
      lines.back() = longer;
    }
    start = end + 1;
  }
  return lines;
}

void setColour(cairo_t* cr, const std::string& colour) {
  const unsigned long rgb = std::strtoul(colour.c_str() + 1, nullptr, 16);
  cairo_set_source_rgb(cr, static_cast<double>((rgb >> 16) & 0xFF) / 255, static_cast<double>((rgb >> 8) & 0xFF) / 255,
                       static_cast<double>(rgb & 0xFF) / 255);
}

// A walk's line before its text in the key, as wide as its edges, in its colour and pattern: dashes
// of 6 points, or dots of 2 every 8, about as Graphviz's cairo renderer draws the walk's edges.
void drawWalkLine(cairo_t* cr, const KeyLine& line, double y) {
  const double dashes[] = {6}, dots[] = {2, 6};
  setColour(cr, line.colour);
  if (line.pattern == "dashed") cairo_set_dash(cr, dashes, 1, 0);
  if (line.pattern == "dotted") cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_width(cr, line.width);
  cairo_move_to(cr, margin, y);
  cairo_line_to(cr, margin + barIndent - 6, y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

struct SheetPages::Pages {
  std::vector<cairo_surface_t*> blank, key;
  ~Pages() {
    for (cairo_surface_t* page : blank) cairo_surface_destroy(page);
    for (cairo_surface_t* page : key) cairo_surface_destroy(page);
  }
};

SheetPages::SheetPages(const PageSize& size) : pages(new Pages), size(size) {
  cairo_surface_t* const nowhere = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  measure = cairo_create(nowhere);
  cairo_surface_destroy(nowhere);
}

SheetPages::~SheetPages() { cairo_destroy(measure); }

double SheetPages::drawLegend(cairo_t* cr, const SheetGraph& graph, double top) const {
  cairo_set_font_size(cr, legendSize);
  double y = top;
  for (const KeyLine& line : graph.legend) {
    // The headline in bold, as the pictures have it.
    const bool headline = &line == &graph.legend.front();
    cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL,
                           headline ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    const double indent = line.colour.empty() ? 0 : barIndent;
    if (!line.colour.empty()) drawWalkLine(cr, line, y + legendSize / 2);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const std::string& text : wrapped(cr, line.text, size.width - 2 * margin - indent)) {
      cairo_move_to(cr, margin + indent, y + legendSize);
      cairo_show_text(cr, text.c_str());
      y += legendLead;
    }
  }
  return y - top;
}

// Where a placed graph is drawn on its page: from the page's corner to the drawing's at `left`,
// `top`, `scale`d, then shifted by `dx`, `dy` in the graph's points, so that a blank drawing of a
// smaller box lands where its key does.
struct SheetPages::Frame {
  double left = 0, top = 0, scale = 1;
  double dx = 0, dy = 0;
};

double SheetPages::scaleFor(double width, double height, const SheetGraph& graph) const {
  cairo_new_path(measure);
  const double legend = drawLegend(measure, graph, 0) + legendGap;
  return std::min({largestScale, (size.width - 2 * margin) / width, (size.height - 2 * margin - lineBand - legend) / height});
}

bool SheetPages::scaleToFit(const LaidOut& laid, const SheetGraph& graph, double& scale) const {
  return withPlacedGraph(laid, laid.numbered, [&](Agraph_t* placed) {
    const Drawn drawn = drawnSize(placed);
    scale = scaleFor(drawn.width, drawn.height, graph);
  });
}

cairo_surface_t* SheetPages::drawPage(Agraph_t* placed, const std::string& line, const SheetGraph* legend,
                                      const Frame& frame, double height) const {
  cairo_rectangle_t extents{0, 0, size.width, size.height};
  cairo_surface_t* const page = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_t* const cr = cairo_create(page);
  drawLine(cr, size, line);
  if (legend != nullptr) drawLegend(cr, *legend, frame.top + height * frame.scale + legendGap);
  cairo_translate(cr, frame.left, frame.top);
  cairo_scale(cr, frame.scale, frame.scale);
  cairo_translate(cr, frame.dx, frame.dy);
  gvRenderContext(sheetContext(), placed, "worksheet", cr);
  cairo_destroy(cr);
  return page;
}

// Graphviz draws the box round what it places from the page's corner: the blank drawing, without
// its numbers, may have a smaller one, and moves by as much as its corner does.
bool SheetPages::add(const LaidOut& laid, const SheetGraph& graph) {
  Frame frame;
  Drawn key;
  const bool keyDrawn = withPlacedGraph(laid, laid.numbered, [&](Agraph_t* placed) {
    key = drawnSize(placed);
    frame.scale = scaleFor(key.width, key.height, graph);
    // Centred across the page, and at the top of the room below the line of text, the legend below.
    frame.left = (size.width - key.width * frame.scale) / 2;
    frame.top = margin + lineBand;
    pages->key.push_back(drawPage(placed, graph.keyTitle, &graph, frame, key.height));
  });
  return keyDrawn && withPlacedGraph(laid, laid.plain, [&](Agraph_t* placed) {
           const Drawn blank = drawnSize(placed);
           frame.dx = blank.left - key.left;
           frame.dy = key.top - blank.top;
           pages->blank.push_back(drawPage(placed, graph.task, nullptr, frame, blank.height));
         });
}

bool SheetPages::finish(std::string& pdf, std::string& reason) {
  cairo_surface_t* const surface = cairo_pdf_surface_create_for_stream(appendTo, &pdf, size.width, size.height);
  cairo_t* const cr = cairo_create(surface);
  for (const std::vector<cairo_surface_t*>* part : {&pages->blank, &pages->key}) {
    for (cairo_surface_t* page : *part) {
      cairo_set_source_surface(cr, page, 0, 0);
      cairo_paint(cr);
      cairo_show_page(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  reason = cairo_status_to_string(status);
  return false;
}

}  // namespace sheetcalls
