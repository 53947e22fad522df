#pragma once

// The graph that graphvizcalls.cpp hands to Graphviz's libraries to draw, for the files that draw
// it otherwise than render() does, onto a surface of their own.

#include <functional>

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include "graphvizcalls.h"

namespace graphvizcalls {

/// The context that lays out and renders, the same for the whole process.
GVC_t* context();

/// Builds through cgraph the graph that `request` describes, with a placement, gives it to
/// `prepare`, has Graphviz's nop2 lay it out where the request puts everything, gives it to
/// `draw`, and frees it. False when nop2 cannot lay it out or `draw` returns false.
bool withPlaced(const Request& request, const std::function<void(Agraph_t*)>& prepare,
                const std::function<bool(Agraph_t*)>& draw);

}  // namespace graphvizcalls
