#pragma once

#include <string>

#include "searchtrace.h"

/// Reads the graph file `fileName` with the solver's own reader, repair and search, as eulersolver
/// does, and records the search in `trace`; the narration is dropped. Returns false when the file
/// cannot be opened.
bool traceGraphFile(const std::string& fileName, SearchTrace& trace);
