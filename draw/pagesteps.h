#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "picture.h"
#include "searchtrace.h"

/// One step of the page that steps through a search: a part of the narration, in its order, and
/// what the drawing shows while it is read.
struct PageStep {
  enum class Kind {
    read,     ///< the edges of one line of the file; `index` is the line in SearchTrace::linesRead
    report,   ///< the verification report and its verdict
    lists,    ///< the neighbour lists after the repair
    begin,    ///< the first walk begins at Vertices[0]
    edge,     ///< `walk` has taken its first `taken` edges
    examine,  ///< the solution's vertex at `index` has unused edges; `walk` begins there
    stitch,   ///< `walk` takes the place of the solution's vertex at `index`
    outcome,  ///< how the search ended
  };
  Kind kind = Kind::read;
  std::size_t firstLine = 0, endLine = 0;  ///< the lines [firstLine, endLine) of the narration
  std::size_t walk = noWalk;               ///< the walk being made, or the last one made
  std::size_t taken = 0;                   ///< edges of `walk` taken so far
  std::size_t inSolution = 0;              ///< how many walks the solution holds
  std::size_t index = 0;
};

/// The steps of a search that has ended, from its trace and the number of lines in its narration.
/// Their lines follow one another and together make the whole narration.
std::vector<PageStep> pageSteps(const SearchTrace& trace, std::size_t narrationLines);

/// The solution as the last stitch left it, each entry with the number of walks that the solution
/// holds from the stitch that put it in: the solution after n walks is the entries of at most n,
/// in order. `edges[k]` joins `vertices[k]` and `vertices[k + 1]`; edges are the picture's.
struct StitchedSolution {
  std::vector<std::size_t> vertices, vertexSince;
  std::vector<std::size_t> edges, edgeSince;
};

/// The solution of `trace`, a search that has ended, whose walks took the edges of `picture`.
/// Takes time linear in the solution, since each stitch lies at or after the one before.
StitchedSolution stitchedSolution(const SearchTrace& trace, const Picture& picture);

/// The index of no edge of a picture.
constexpr std::size_t noEdge = static_cast<std::size_t>(-1);

/// For each entry of each list after the repair (SearchTrace::Vertex::neighbors), the edge of
/// `picture` whose step removed it, or noEdge: a step removes the first remaining occurrence of
/// each end from the other end's list, as the solver does (WalkableGraph::removeEdge).
std::vector<std::vector<std::size_t>> removingEdges(const SearchTrace& trace, const Picture& picture);

/// The narration cut into its lines, each without its line feed; a text after the last line feed
/// is a line of its own.
std::vector<std::string_view> narrationLines(std::string_view narration);
