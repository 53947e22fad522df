#include "drawing.h"

#include <ostream>
#include <sstream>

#include "eulersolver.h"

namespace {

bool search(const std::string& fileName, SearchTrace& trace, std::ostream& narration) {
  Narration narrated(narration);
  EulerSolver solver(narrated);
  solver.setTrace(&trace);
  if (!solver.readGraphFile(fileName)) return false;
  Circuit circuit;
  solver.findEulerCircuit(circuit);
  return true;
}

}  // namespace

bool traceGraphFile(const std::string& fileName, SearchTrace& trace) {
  // A stream without a buffer is bad from the start: the narration writes nothing to it.
  std::ostream discarded(nullptr);
  return search(fileName, trace, discarded);
}

bool narrateGraphFile(const std::string& fileName, SearchTrace& trace, std::string& narration) {
  std::ostringstream text;
  if (!search(fileName, trace, text)) return false;
  narration = text.str();
  return true;
}
