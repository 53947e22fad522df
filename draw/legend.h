#pragma once

#include <string>
#include <vector>

#include "picture.h"

/// The legend of a picture, as plain text: what the search found, a line for each walk, and notes.
struct Legend {
  std::string headline;                ///< what the search found, and the Euler trail where there is one
  std::vector<std::string> walkLines;  ///< one per walk, in walkColour(walk)
  std::vector<std::string> notes;      ///< the one-sided edges, the odd degrees where they matter, the names cut apart
};
Legend legendOf(const Picture& picture);
