#include "searchrun.h"

#include <new>
#include <ostream>
#include <sstream>

#include "console.h"
#include "eulersolver.h"

namespace {

bool search(const std::string& fileName, SearchTrace& trace, std::ostream& narration, const GraphFileObserver& observe) {
  Narration narrated(narration);
  EulerSolver solver(narrated);
  solver.setTrace(&trace);
  solver.observeGraphFiles(observe);
  if (!solver.readGraphFile(fileName)) return false;
  // The trace holds the circuit by the positions of its vertices: no name is copied per step.
  solver.findEulerCircuit();
  return true;
}

}  // namespace

bool traceGraphFile(const std::string& fileName, SearchTrace& trace, const GraphFileObserver& observe) {
  // A stream without a buffer is bad from the start: the narration writes nothing to it.
  std::ostream discarded(nullptr);
  return search(fileName, trace, discarded, observe);
}

std::streamsize NarrationText::xsputn(const char* bytes, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  if (refused || size > limit - held.size()) {
    refused = true;
    return 0;
  }
  append(bytes, size);
  return count;
}

NarrationText::int_type NarrationText::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

namespace {

struct NarrationPastLimit {};

}  // namespace

bool narrateGraphFile(const std::string& fileName, SearchTrace& trace, NarrationText& narration,
                      const GraphFileObserver& observe) {
  std::ostream text(&narration);
  // Past its limit the narration makes no page: the rest of the file is not read, so that the
  // trace too stays within what a page holds, even of a file that does not end.
  const GraphFileObserver stopPastLimit = [&](std::string_view block) {
    if (narration.overLimit()) throw NarrationPastLimit{};
    if (observe) observe(block);
  };
  bool opened = true;
  try {
    opened = search(fileName, trace, text, stopPastLimit);
  } catch (const NarrationPastLimit&) {
  }
  // The narration ends at the first line that it cannot write: past the limit, which the caller
  // tells, or for want of memory, which makes no page of what was written before.
  if (text.bad() && !narration.overLimit()) throw std::bad_alloc();
  return opened;
}

std::string consoleReport(const SearchTrace& trace, const std::string& fileName) {
  std::ostringstream report;
  {
    Narration out(report);
    writeReport(out, fileName, trace.outcome == SearchTrace::Outcome::eulerCircuit, [&] {
      for (const std::size_t vertex : trace.circuit) out.putLine(trace.vertices[vertex].name);
    });
  }
  return report.str();
}
