#pragma once

// A worksheet: graphs for a class, each on a page of its own without its circuit, then the answer
// key, the same graphs as eulerdraw draws them, on as many pages again, in one PDF.

#include <string>
#include <vector>

#include "graphviz.h"
#include "picture.h"

/// A line of the key's legend, after a bar in `colour` where that is not empty.
struct KeyLine {
  std::string text;
  std::string colour;  ///< "#RRGGBB"
  std::string pattern{};  ///< of a walk's line: solid, dashed or dotted, as its edges have it
  double width = 0;       ///< of a walk's line, in points, as its edges have it
};

/// A graph of a worksheet: its picture, drawn without its legend, with the picture's layout or,
/// when `search` is set, another that the search chooses; its name, the line above each of its
/// pages, and the legend below its key, which the pages wrap to their width.
struct SheetGraph {
  Picture picture;
  bool search = true;
  std::string name;
  std::string task;      ///< above the blank page
  std::string keyTitle;  ///< above the key
  std::vector<KeyLine> legend;
};

/// The size of a sheet of paper, in points.
struct Paper {
  std::string name;  ///< as a refusal names it: "A4", "US letter"
  double width = 0, height = 0;
};
/// The paper that --paper names: "a4" or "letter".
Paper paperNamed(const std::string& option);

/// The least size, in points, that a worksheet prints the edges' numbers at, readable at arm's
/// length: a graph that would need them smaller to fit on its page is refused.
constexpr double smallestNumbers = 8;

/// Lays out each graph of `graphs` once, as render() does, and draws it twice on pages of `paper`,
/// scaled to fit below its line and centred: blank, and numbered as render() numbers it. The PDF
/// has every blank page in turn, then every key. A graph whose numbers would be printed smaller
/// than smallestNumbers is refused in `failure`, with its name and the reason. Graphviz works in
/// a child process, as for render(), given `timeLimit` seconds for each graph.
Rendering renderWorksheet(const std::vector<SheetGraph>& graphs, const Paper& paper, double timeLimit);
