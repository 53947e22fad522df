#include "searchrun.h"

#include <new>
#include <utility>

#include "console.h"
#include "eulersolver.h"

namespace {

bool search(const std::string& fileName, SearchTrace& trace, NarrationSink narration, const BlockObserver& observe) {
  Narration narrated(narration);
  EulerSolver solver(narrated);
  solver.setTrace(&trace);
  solver.observeGraphFiles(observe);
  if (!solver.readGraphFile(fileName)) return false;
  // The trace holds the circuit by the positions of its vertices: no name is copied per step.
  solver.findEulerCircuit();
  return true;
}

struct NarrationPastLimit {};

}  // namespace

bool traceGraphFile(const std::string& fileName, SearchTrace& trace) {
  return search(fileName, trace, NarrationSink::nothing(), nullptr);
}

bool narrateGraphFile(const std::string& fileName, SearchTrace& trace, NarrationText& narration) {
  // Past its limit the narration makes no page: the rest of the file is not read, so that the
  // trace too stays within what a page holds, even of a file that does not end.
  const BlockObserver stopPastLimit = [&](std::string_view) {
    if (narration.overLimit()) throw NarrationPastLimit{};
  };
  bool opened = true;
  try {
    opened = search(fileName, trace, narration, stopPastLimit);
  } catch (const NarrationPastLimit&) {
  }
  // The narration ends at the first line that it cannot hold: past the limit, which the caller
  // tells, or for want of memory, which makes no page of what was held before.
  if (narration.outOfMemory()) throw std::bad_alloc();
  return opened;
}

std::string consoleReport(const SearchTrace& trace, const std::string& fileName) {
  NarrationText report(NarrationText::noLimit);
  {
    Narration out(report);
    writeReport(out, fileName, trace.outcome == SearchTrace::Outcome::eulerCircuit, [&] {
      for (const std::size_t vertex : trace.circuit) out.putLine(trace.vertices[vertex].name);
    });
  }
  if (report.outOfMemory()) throw std::bad_alloc();
  return std::move(report.text());
}
