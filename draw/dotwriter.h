#pragma once

#include <iosfwd>

#include "graphattributes.h"
#include "picture.h"

/// Writes the picture as a DOT graph, one statement per line, in time linear in its size.
void writeDot(const Picture& picture, std::ostream& out, const DotOptions& options = DotOptions());
