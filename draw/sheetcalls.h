#pragma once

// The pages of a worksheet, drawn by Graphviz's cairo renderer on cairo's surfaces: each graph's
// blank page and its key, kept until all are drawn, then put into one PDF, the blank pages first.

#include <memory>
#include <string>

#include <cairo.h>
#include <graphviz/cgraph.h>

#include "laidout.h"
#include "worksheet.h"

namespace sheetcalls {

/// A page's size, in points.
struct PageSize {
  double width = 0, height = 0;
};

class SheetPages {
 public:
  explicit SheetPages(const PageSize& size);
  ~SheetPages();
  SheetPages(const SheetPages&) = delete;
  SheetPages& operator=(const SheetPages&) = delete;

  /// The scale, into `scale`, at which the key of `laid` fills a page between its line of text
  /// and the legend of `graph`: less than 1 shrinks it. False when Graphviz cannot place it.
  bool scaleToFit(const LaidOut& laid, const SheetGraph& graph, double& scale) const;
  /// Draws the blank page of `laid`, under the task of `graph`, and its key, under its key title
  /// and above its legend, the drawing at the same place on both: the key as render() draws it,
  /// the blank page without the numbers, arrowheads and colours. False when Graphviz cannot
  /// place them.
  bool add(const LaidOut& laid, const SheetGraph& graph);
  /// The PDF of the pages added: every blank page in turn, then every key. False when cairo fails,
  /// with its reason.
  bool finish(std::string& pdf, std::string& reason);

 private:
  struct Pages;
  struct Frame;
  /// Draws `graph`'s legend from `top` down, wrapped to the page; returns its height.
  double drawLegend(cairo_t* cr, const SheetGraph& graph, double top) const;
  double scaleFor(double width, double height, const SheetGraph& graph) const;
  /// A page with `line` at its top and the placed graph in `frame`, `height` points high before
  /// it is scaled, with the legend of `legend` below it where that is not null.
  cairo_surface_t* drawPage(Agraph_t* placed, const std::string& line, const SheetGraph* legend, const Frame& frame,
                            double height) const;

  std::unique_ptr<Pages> pages;
  PageSize size;
  cairo_t* measure = nullptr;  // a context that draws nowhere, to measure the legends' texts
};

}  // namespace sheetcalls
