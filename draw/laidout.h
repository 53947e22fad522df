#pragma once

// The layout that render() draws, for the worksheet's pages, which draw it twice.

#include <functional>
#include <string>

#include "graphattributes.h"
#include "graphvizcalls.h"
#include "picture.h"

/// A graph laid out as render() lays it out, and placed for Graphviz to draw it: `numbered` as
/// render() draws it, and `plain`, blank, each edge a line alone (Placement::blank). Both name
/// the layout in their comment, "layout: circo".
struct LaidOut {
  const GraphAttributes& graph;
  graphvizcalls::Candidate candidate;
  graphvizcalls::Placement numbered, plain;
};

/// Lays `picture` out as render() does, described with `options`, with its engine and, when
/// `search` is set, the textbook shapes and other engines that suit its size, and gives the
/// layout to `use`; `LaidOut::graph` is the graph that was laid out, a shape's with its pins.
/// False when Graphviz cannot lay it out, or `use` returns false. Runs where isolated() runs its
/// work.
bool withLayout(const Picture& picture, const DotOptions& options, bool search,
                const std::function<bool(const LaidOut&)>& use);
