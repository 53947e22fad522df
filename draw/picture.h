#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "namesplit.h"
#include "searchtrace.h"

/// The index of no walk, where a walk is named by its place in SearchTrace::walks: in a picture and
/// in the steps of the page.
constexpr std::size_t noWalk = static_cast<std::size_t>(-1);

/// What eulerdraw shows of one search: the graph as verification left it, each edge numbered by
/// its place in the solution and coloured by the walk that used it, and a legend.
struct Picture {
  struct Node {
    VertexName name;
    bool start = false;              ///< Vertices[0], where the search began
    bool oddDegree = false;
    std::size_t endOfWalk = noWalk;  ///< the walk that did not close and stopped here
    bool pinned = false;             ///< kept at (x, y), in inches, by a positions file
    double x = 0, y = 0;
  };
  struct Edge {
    std::size_t tail = 0, head = 0;  ///< nodes, in the order in which the walk took the edge
    std::size_t number = 0;          ///< its place in the solution, from 1; 0 for an unused edge
    std::size_t walk = noWalk;       ///< the walk that used it
    bool oneSided = false;           ///< the file listed it at one end only
  };
  struct Walk {
    std::size_t start = 0, end = 0;  ///< nodes
    std::size_t edges = 0;
    bool closed = false;
    std::size_t stitchPosition = 0;
  };

  std::string title;  ///< the graph file, as named
  SearchTrace::Outcome outcome = SearchTrace::Outcome::notSearched;
  std::vector<Node> nodes;
  std::vector<Edge> edges;  ///< numbered edges by number, then the unused ones
  std::vector<Walk> walks;
  /// For each walk, the edge that each of its steps took, in the order of the steps.
  std::vector<std::vector<std::size_t>> walkEdges;
  std::size_t unusedEdges = 0;
  std::string layout;  ///< the Graphviz layout engine named in the DOT
  std::optional<NameSplit> nameSplit;  ///< the first word of the file that its reader cut into names, from the trace
};

/// Builds the picture of `trace`, a search that has ended, for the graph file `title`. Takes time
/// linear in the size of the trace.
Picture makePicture(const SearchTrace& trace, const std::string& title);

/// The most vertices, and the most edges, of a graph that defaultLayout() gives to neato; a larger
/// one goes to sfdp.
constexpr std::size_t neatoAtMost = 200;
constexpr std::size_t neatoEdgesAtMost = 1000;

/// The layout that suits a graph of this size when none is asked for.
std::string defaultLayout(const Picture& picture);

/// How many colours and patterns the walks take in turn: walk k has the colour and pattern of walk
/// k % walkColourCount.
constexpr std::size_t walkColourCount = 9;

/// How many rounds of walkColourCount walks their lines' widths tell apart: the first round is
/// drawn 3 points wide, the second 1.5. Walk k looks like walk k % walkLookCount.
constexpr std::size_t walkWidthCount = 2;
constexpr std::size_t walkLookCount = walkColourCount * walkWidthCount;

/// How walk `walk` (from 0) is drawn. Its line pattern goes round solid, dashed, dotted; the three
/// walks of each pattern differ in lightness, so that the nine stay apart in greyscale and for
/// readers with deuteranopia or protanopia, and none is the near-black of a highlighted edge. The
/// next nine take the same colours and patterns in thin lines, half as wide; after walkLookCount
/// walks the looks come round again.
struct WalkLook {
  const char* line;     ///< the colour of its edges, "#RRGGBB"
  const char* number;   ///< the colour of its edges' numbers: the line's, or a darker shade, 4.5:1 or more against white
  const char* pattern;  ///< its edges' Graphviz style: solid, dashed or dotted
  double width;         ///< its edges' width, in points: walkWidth or thinWalkWidth
  static constexpr double walkWidth = 3, thinWalkWidth = 1.5;
};
WalkLook walkLook(std::size_t walk);

/// The round of walkColourCount walks that walk `walk` is in, from 0, as its width tells it: less
/// than walkWidthCount.
std::size_t walkRound(std::size_t walk);

/// The colour of walk `walk`'s edges, walkLook(walk).line.
const char* walkColour(std::size_t walk);
