#pragma once

#include <iosfwd>

#include "picture.h"

/// What writeDot adds to the picture or leaves out.
struct DotOptions {
  bool ids = false;    ///< each node and edge named by an id, n0, n1, ... and e0, e1, ... by index
  bool legend = true;  ///< the legend below the graph
};

/// Writes the picture as a DOT graph, one statement per line, in time linear in its size.
void writeDot(const Picture& picture, std::ostream& out, const DotOptions& options = DotOptions());
