#pragma once

#include <string>

#include "searchtrace.h"

/// Reads the graph file `fileName` with the solver's own reader, repair and search, as eulersolver
/// does, and records the search in `trace`; the narration is dropped. Returns false, with errno
/// set, when the file cannot be opened; throws ReadFailure when it cannot be read.
bool traceGraphFile(const std::string& fileName, SearchTrace& trace);

/// The same, keeping the narration: what eulersolver prints for the file between its prompts,
/// whose line counts the trace records.
bool narrateGraphFile(const std::string& fileName, SearchTrace& trace, std::string& narration);
