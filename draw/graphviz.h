#pragma once

#include <string>

/// Whether this eulerdraw was built with Graphviz's libraries, and can lay out and render.
bool canRender();

/// The version of Graphviz's libraries, or an empty text without them.
std::string graphvizVersion();

/// How long a layout and its rendering may take, in seconds, unless asked otherwise.
constexpr double defaultTimeLimit = 60;

/// About the most pixels that a bitmap has: a larger one is rendered at the scale that fits.
constexpr double bitmapPixelLimit = 40e6;

/// A drawing, or why there is none.
struct Rendering {
  std::string output;    ///< the drawing, when `failure` is empty
  std::string failure;   ///< why there is no drawing: "the layout (circo) failed: killed by signal 11 (...)"
  std::string messages;  ///< lines for standard error as they are: Graphviz's warnings, eulerdraw's notices
};

/// Lays out the DOT graph `dot` with the Graphviz engine `layout` and renders it in `format` (svg,
/// png, pdf). A larger bitmap is scaled down to about bitmapPixelLimit pixels, with a notice that
/// says so. Graphviz works in a child process, given `timeLimit` seconds: its crashes and runaway
/// layouts come back as failures, like a graph that it cannot read, lay out or render, or an
/// eulerdraw built without Graphviz.
Rendering render(const std::string& dot, const std::string& layout, const std::string& format,
                 double timeLimit = defaultTimeLimit);
