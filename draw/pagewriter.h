#pragma once

#include <iosfwd>
#include <string_view>

#include "picture.h"
#include "searchtrace.h"

/// Writes one self-contained HTML page that steps through the search: `svg`, the picture as
/// Graphviz rendered it from writeDot(picture, out, {true, false}), inline, and the page's own
/// style, script and data.
void writePage(const Picture& picture, const SearchTrace& trace, std::string_view narration, std::string_view svg,
               std::ostream& out);
