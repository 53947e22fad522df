#pragma once

#include <string>
#include <vector>

#include "picture.h"

/// The picture in a textbook shape (shapes.h), every vertex pinned where the shape puts it, for the
/// layout search to try, with what the SVG's comment calls it. Its crossings are the shape's own
/// where `ownCrossings` is set, as those of a complete graph's polygon are; one that is not
/// `textbook` only avoids crossings.
struct TextbookPicture {
  std::string name;
  Picture picture;
  bool ownCrossings = false;
  bool textbook = true;
};

/// The textbook shapes of `picture`, whose edges the layout asks to be `edgeLength` inches long:
/// none for a picture whose vertices a positions file placed, or of no such shape, or in a build
/// without Boost.Graph.
std::vector<TextbookPicture> textbookPictures(const Picture& picture, double edgeLength);
