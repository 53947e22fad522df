#include "drawing.h"

#include <ostream>

#include "eulersolver.h"

bool traceGraphFile(const std::string& fileName, SearchTrace& trace) {
  // A stream without a buffer is bad from the start: the narration writes nothing to it.
  std::ostream discarded(nullptr);
  EulerSolver solver(discarded);
  solver.setTrace(&trace);
  if (!solver.readGraphFile(fileName)) return false;
  Circuit circuit;
  solver.findEulerCircuit(circuit);
  return true;
}
