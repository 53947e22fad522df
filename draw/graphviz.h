#pragma once

#include <cstddef>
#include <string>

#include "graphattributes.h"
#include "picture.h"

/// Whether this eulerdraw was built with Graphviz's libraries, and can lay out and render.
bool canRender();

/// The version of Graphviz's libraries, or an empty text without them.
std::string graphvizVersion();

/// How long a layout and its rendering may take, in seconds, unless asked otherwise.
constexpr double defaultTimeLimit = 60;

/// About the most pixels that a bitmap has: a larger one is rendered at the scale that fits.
constexpr double bitmapPixelLimit = 40e6;

/// The most edges of a graph whose layout is searched for; a larger one is laid out once, with the
/// layout asked for.
constexpr std::size_t searchAtMost = 1000;

/// The most vertices of a graph that the search lays out with circo too.
constexpr int circoAtMost = 60;

/// The most edges of a graph that Graphviz routes around the vertices that its edges would pass
/// over, bent or not: routing takes about half a second at 80 edges and 40 vertices, 3.7 s at 200
/// and 80, 10 s at 300 and 90, and the Graphviz of Debian 12 can crash in it.
constexpr std::size_t routeAtMost = 100;

/// The most layouts that the search lays out from its candidates for a graph of `edges` edges,
/// fewer as each costs more: the same ones on every run and every machine, so that a graph is
/// always drawn the same, however busy the machine.
std::size_t candidatesAtMost(std::size_t edges);

/// Asked before each layout that a search tries, with its description ("neato start=2") and its
/// number from 1: false ends the search there, with the best of those laid out so far (the first
/// is always laid out). Nothing is asked unless one is set; the page in the browser sets one, to
/// tell its progress and keep to its time.
using LayoutProgress = bool (*)(const std::string& candidate, std::size_t number);
void setLayoutProgress(LayoutProgress progress);

/// A drawing, or why there is none.
struct Rendering {
  std::string output;    ///< the drawing, when `failure` is empty
  std::string failure;   ///< why there is no drawing: "the layout (circo) failed: killed by signal 11 (...)"
  std::string messages;  ///< lines for standard error as they are: Graphviz's warnings, eulerdraw's notices
  std::string positions;  ///< when asked for: the centre of each vertex, in the order of the picture's, "X Y\n" in points
};

/// Lays out the picture, as writeDot describes it with `options`, with its Graphviz engine
/// (Picture::layout), or, when `search` is set, with that and the others that suit its size,
/// keeping the layout that a reader is least likely to misread (see drawinggeometry.h), and
/// renders it in `format` (svg, png, pdf): each number on a white ground on its own edge, each
/// numbered edge with an arrowhead just past its number that points the way of the walk, and,
/// when `positions` is set, where it drew the vertices. The SVG names the layout in a comment,
/// "layout: circo". A larger bitmap is scaled down to about bitmapPixelLimit pixels, with a
/// notice that says so. Graphviz works in a child process, given `timeLimit` seconds: its
/// crashes and runaway layouts come back as failures, like a graph that it cannot read, lay out
/// or render, or an eulerdraw built without Graphviz.
Rendering render(const Picture& picture, const DotOptions& options, const std::string& format,
                 double timeLimit = defaultTimeLimit, bool search = false, bool positions = false);
