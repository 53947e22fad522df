#include "textbookpictures.h"

#ifdef EULERDRAW_SHAPES

#include <algorithm>

#include "escaping.h"
#include "shapes.h"

namespace {

// The shapes' unit, in inches: the length of an edge, and between the ellipses of long names the
// widest name's width too (about a tenth of an inch a character at 14 points), so that every edge
// shows a length of line between the vertices it joins.
double unitOf(const Picture& picture, double edgeLength) {
  std::size_t widest = 0;
  for (const Picture::Node& node : picture.nodes) widest = std::max(widest, escaping::shownName(node.name).size());
  return widest > 3 ? edgeLength + 0.1 * static_cast<double>(widest) : edgeLength;
}

}  // namespace

std::vector<TextbookPicture> textbookPictures(const Picture& picture, double edgeLength) {
  if (picture.nodes.size() > shapes::shapesAtMost) return {};
  for (const Picture::Node& node : picture.nodes) {
    if (node.pinned) return {};
  }
  shapes::EdgeList edges;
  for (const Picture::Edge& edge : picture.edges) edges.emplace_back(edge.tail, edge.head);
  std::vector<TextbookPicture> pictures;
  const double unit = unitOf(picture, edgeLength);
  for (const shapes::Layout& layout : shapes::textbookLayouts(picture.nodes.size(), edges)) {
    TextbookPicture shaped{layout.name, picture, layout.ownCrossings, layout.textbook};
    for (std::size_t v = 0; v < picture.nodes.size(); ++v) {
      Picture::Node& node = shaped.picture.nodes[v];
      node.pinned = true;
      node.x = layout.positions[v].x * unit;
      node.y = layout.positions[v].y * unit;
    }
    pictures.push_back(std::move(shaped));
  }
  return pictures;
}

#else

std::vector<TextbookPicture> textbookPictures(const Picture&, double) { return {}; }

#endif
