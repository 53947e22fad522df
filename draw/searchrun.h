#pragma once

#include <cstddef>
#include <string>

#include "narration.h"
#include "searchtrace.h"

/// Reads the graph file `fileName` with the solver's own reader, repair and search, as eulersolver
/// does, and records the search in `trace`; the narration is dropped. Returns false, with errno
/// set, when the file cannot be opened; throws ReadFailure when it cannot be read.
bool traceGraphFile(const std::string& fileName, SearchTrace& trace);

/// The same as traceGraphFile, keeping the narration in `narration`: what eulersolver prints for
/// the file between its prompts, whose line counts the trace records. When the narration passes
/// the limit of `narration`, the narration is cut short there, and narration.overLimit() says so;
/// the file is then read no further, and the trace is left incomplete. Throws std::bad_alloc when
/// the narration cannot be held, for want of memory, instead of leaving it cut short.
bool narrateGraphFile(const std::string& fileName, SearchTrace& trace, NarrationText& narration);

/// What eulersolver prints after the narration of the graph file `fileName`, named as it was typed,
/// once `trace` has ended: the circuit found, a name a line, or that none was found. Throws
/// std::bad_alloc when it cannot be held.
std::string consoleReport(const SearchTrace& trace, const std::string& fileName);
