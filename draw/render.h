#pragma once

#include <string>

/// Whether this eulerdraw was built with Graphviz's libraries, and can lay out and render.
bool canRender();

/// The version of Graphviz's libraries, or an empty text without them.
std::string graphvizVersion();

/// Lays out the DOT graph `dot` with the Graphviz engine `layout` and renders it in `format`
/// (svg, png, pdf) into `output`. Returns false, with Graphviz's messages in `errors`, when the
/// graph cannot be read, laid out or rendered, or when eulerdraw was built without Graphviz.
bool render(const std::string& dot, const std::string& layout, const std::string& format, std::string& output,
            std::string& errors);
