#include "picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <unordered_map>
#include <utility>

#include "nametable.h"

namespace {

// Okabe and Ito's hues, without their yellow, which is the fill of the vertices of odd degree, in
// three lightnesses, CIE L* 44, 64 and 27: each pattern takes one of each, the dark one last, so
// that the first six walks differ in lightness by 20 within each pattern. Two walks drawn alike but
// for their colour are 13 or more apart by CIEDE2000 in greyscale and under Machado's simulations
// of deuteranopia and protanopia, and 12 or more from a highlighted edge's #1A1A1A and from the
// #C4C4C4 of an edge not walked. The light ones' numbers are a darker shade of their lines, at L* 48.
const WalkLook looks[] = {
    {"#0E6F9D", "#0E6F9D", "solid", WalkLook::walkWidth},   // blue
    {"#C92612", "#C92612", "dashed", WalkLook::walkWidth},  // vermillion
    {"#05774F", "#05774F", "dotted", WalkLook::walkWidth},  // bluish green
    {"#DD8702", "#A46302", "solid", WalkLook::walkWidth},   // orange
    {"#DB7CB1", "#AE5287", "dashed", WalkLook::walkWidth},  // reddish purple
    {"#15A8D0", "#067C9B", "dotted", WalkLook::walkWidth},  // sky blue
    {"#004B0E", "#004B0E", "solid", WalkLook::walkWidth},   // dark green
    {"#6F2169", "#6F2169", "dashed", WalkLook::walkWidth},  // dark reddish purple
    {"#22388D", "#22388D", "dotted", WalkLook::walkWidth},  // dark blue
};
static_assert(sizeof looks / sizeof looks[0] == walkColourCount, "one look for each of walkColourCount");

std::uint64_t pairKey(std::size_t u, std::size_t v) {
  if (u > v) std::swap(u, v);
  return (static_cast<std::uint64_t>(u) << 32) | static_cast<std::uint64_t>(v);
}

// Pairs are hashed under the process's secret key, as the solver hashes names: a file chooses
// which vertices are joined, and under the standard library's hash of a number, the number
// itself, it could choose pairs that all fall into one bucket.
struct PairHash {
  std::size_t operator()(std::uint64_t key) const {
    char bytes[sizeof key];
    std::memcpy(bytes, &key, sizeof key);
    return static_cast<std::size_t>(hashName(std::string_view(bytes, sizeof bytes), HashKey::ofThisProcess()));
  }
};

// The edges between two vertices, as the lists after the repair give them: as many as the fuller
// side lists (a loop stands twice in its list per edge), each used at most once by the walks. As
// many of them as the repair added entries are double lines; parallel edges are alike, so which
// of them is the double one does not matter.
struct VertexPair {
  std::size_t fromLower = 0, fromHigher = 0;  // entries in the list of each end
  std::size_t unused = 0;
  std::size_t oneSidedLeft = 0;  // entries the repair added, not yet given to an edge
  bool takeOneSided() {
    if (oneSidedLeft == 0) return false;
    --oneSidedLeft;
    return true;
  }
};

class PictureBuilder {
 public:
  PictureBuilder(const SearchTrace& trace, Picture& picture) : trace(trace), picture(picture) {}

  void build() {
    addNodes();
    countPairs();
    numberWalks();
    addUnusedEdges();
  }

 private:
  // The nodes are the trace's vertices, in their order: a vertex's position is its node.
  void addNodes() {
    picture.nodes.reserve(trace.vertices.size());
    for (const SearchTrace::Vertex& vertex : trace.vertices) {
      Picture::Node& node = picture.nodes.emplace_back();
      node.name = vertex.name;
      node.oddDegree = vertex.neighbors.size() % 2 != 0;
    }
    if (!picture.nodes.empty()) picture.nodes[0].start = true;
  }

  void countPairs() {
    for (std::size_t u = 0; u < trace.vertices.size(); ++u) {
      const SearchTrace::Vertex& vertex = trace.vertices[u];
      for (std::size_t k = 0; k < vertex.neighbors.size(); ++k) {
        const std::size_t v = vertex.neighbors[k];
        const auto [place, added] = pairs.try_emplace(pairKey(u, v));
        if (added) pairOrder.push_back(place->first);
        VertexPair& pair = place->second;
        ++(u <= v ? pair.fromLower : pair.fromHigher);
        if (k >= vertex.neighbors.size() - vertex.addedByRepair) ++pair.oneSidedLeft;
      }
    }
    for (auto& [key, pair] : pairs) {
      const bool loop = (key >> 32) == (key & 0xFFFFFFFFu);
      pair.unused = loop ? (pair.fromLower + 1) / 2 : std::max(pair.fromLower, pair.fromHigher);
    }
  }

  void addEdge(std::size_t walk, std::size_t step) {
    const std::vector<std::size_t>& vertices = trace.walks[walk].vertices;
    Picture::Edge edge;
    edge.tail = vertices[step];
    edge.head = vertices[step + 1];
    edge.number = picture.edges.size() + 1;
    edge.walk = walk;
    VertexPair& pair = pairs[pairKey(edge.tail, edge.head)];
    if (pair.unused > 0) --pair.unused;
    edge.oneSided = pair.takeOneSided();
    picture.walkEdges[walk][step] = picture.edges.size();
    picture.edges.push_back(edge);
  }

  // The solution is rebuilt walk by walk: each closed walk after the first takes the place of the
  // vertex at its stitch position, so its steps go in before the step that left that vertex. The
  // scan that made the stitches only moves forward, and so does the cursor here.
  void numberWalks() {
    using Step = std::pair<std::size_t, std::size_t>;  // walk, step within it
    std::list<Step> solution;
    const std::vector<SearchTrace::Walk>& walks = trace.walks;
    const bool firstClosed = !walks.empty() && walks[0].closed;
    auto cursor = solution.end();
    std::size_t cursorPosition = 0;
    for (std::size_t walk = 0; walk < walks.size(); ++walk) {
      const SearchTrace::Walk& traced = walks[walk];
      picture.walkEdges.emplace_back(traced.vertices.size() - 1);
      picture.walks.push_back(Picture::Walk{traced.vertices.front(), traced.vertices.back(), traced.vertices.size() - 1,
                                            traced.closed, traced.stitchPosition});
      if (!traced.closed || !firstClosed) {
        picture.nodes[traced.vertices.back()].endOfWalk = walk;
        continue;
      }
      if (walk == 0) {
        for (std::size_t step = 0; step + 1 < traced.vertices.size(); ++step) solution.emplace_back(walk, step);
        cursor = solution.begin();
        continue;
      }
      while (cursorPosition < traced.stitchPosition && cursor != solution.end()) {
        ++cursor;
        ++cursorPosition;
      }
      auto inserted = cursor;
      for (std::size_t step = traced.vertices.size() - 1; step-- > 0;) inserted = solution.insert(inserted, Step(walk, step));
      cursor = inserted;
    }
    for (const Step& step : solution) addEdge(step.first, step.second);
    // A walk that did not close is in no solution: its edges follow, in the order it took them.
    for (std::size_t walk = 0; walk < walks.size(); ++walk) {
      if (walks[walk].closed && firstClosed) continue;
      for (std::size_t step = 0; step + 1 < walks[walk].vertices.size(); ++step) addEdge(walk, step);
    }
  }

  void addUnusedEdges() {
    for (const std::uint64_t key : pairOrder) {
      VertexPair& pair = pairs[key];
      for (std::size_t k = 0; k < pair.unused; ++k) {
        Picture::Edge edge;
        edge.tail = static_cast<std::size_t>(key >> 32);
        edge.head = static_cast<std::size_t>(key & 0xFFFFFFFFu);
        edge.oneSided = pair.takeOneSided();
        picture.edges.push_back(edge);
      }
      picture.unusedEdges += pair.unused;
    }
  }

  const SearchTrace& trace;
  Picture& picture;
  std::unordered_map<std::uint64_t, VertexPair, PairHash> pairs;
  std::vector<std::uint64_t> pairOrder;  // in the order the lists first name them
};

}  // namespace

Picture makePicture(const SearchTrace& trace, const std::string& title) {
  Picture picture;
  picture.title = title;
  picture.outcome = trace.outcome;
  picture.nameSplit = trace.nameSplit;
  PictureBuilder(trace, picture).build();
  picture.layout = defaultLayout(picture);
  return picture;
}

std::string defaultLayout(const Picture& picture) {
  // neato draws a small graph as one would on the board; its cost grows with the square of the
  // vertices and with the edges, so larger graphs, and dense ones, go to the multilevel sfdp.
  return picture.nodes.size() <= neatoAtMost && picture.edges.size() <= neatoEdgesAtMost ? "neato" : "sfdp";
}

// The second round of nine walks keeps the first's colours and patterns, which hold them apart
// however they are seen, and draws them half as wide: a walk differs from the walk nine before or
// after it by its width, and from every other one as the first nine differ.
std::size_t walkRound(std::size_t walk) { return walk / walkColourCount % walkWidthCount; }

WalkLook walkLook(std::size_t walk) {
  static const double widths[] = {WalkLook::walkWidth, WalkLook::thinWalkWidth};
  static_assert(sizeof widths / sizeof widths[0] == walkWidthCount, "one width for each round");
  WalkLook look = looks[walk % walkColourCount];
  look.width = widths[walkRound(walk)];
  return look;
}

const char* walkColour(std::size_t walk) { return walkLook(walk).line; }
