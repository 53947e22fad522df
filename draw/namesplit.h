#pragma once

#include <string>

#include "searchtrace.h"

/// A word of a graph file that its reader cut into names, as the trace records it.
using NameSplit = SearchTrace::NameSplit;

/// What the legend and the page say of it: "line 2 of the file: München is read as the names M and ünchen;
/// in quotation marks, "München" is one name".
std::string nameSplitNote(const NameSplit& split);

/// What eulerdraw says of it on standard error, after "eulerdraw: FILE:LINE: ".
std::string nameSplitWarning(const NameSplit& split);
