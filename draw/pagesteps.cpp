#include "pagesteps.h"

namespace {

using Kind = PageStep::Kind;

// Collects the steps, each taking the narration from where the one before it stopped.
class StepList {
 public:
  void add(Kind kind, std::size_t endLine, std::size_t walk = noWalk, std::size_t taken = 0, std::size_t index = 0) {
    PageStep step;
    step.kind = kind;
    step.firstLine = line;
    step.endLine = endLine < line ? line : endLine;
    step.walk = walk;
    step.taken = taken;
    step.inSolution = inSolution;
    step.index = index;
    line = step.endLine;
    steps.push_back(step);
  }
  std::size_t line = 0;
  std::size_t inSolution = 0;
  std::vector<PageStep> steps;
};

}  // namespace

std::vector<std::string_view> narrationLines(std::string_view narration) {
  std::vector<std::string_view> lines;
  while (!narration.empty()) {
    const std::size_t end = narration.find('\n');
    lines.push_back(narration.substr(0, end));
    narration.remove_prefix(end == std::string_view::npos ? narration.size() : end + 1);
  }
  return lines;
}

std::vector<PageStep> pageSteps(const SearchTrace& trace, std::size_t narrationLines) {
  StepList steps;
  for (std::size_t k = 0; k < trace.linesRead.size(); ++k) steps.add(Kind::read, trace.linesRead[k].linesAfter, noWalk, 0, k);
  steps.add(Kind::report, trace.linesReported);
  steps.add(Kind::lists, trace.linesListed);
  for (std::size_t walk = 0; walk < trace.walks.size(); ++walk) {
    const SearchTrace::Walk& traced = trace.walks[walk];
    const std::size_t length = traced.vertices.size() - 1;
    steps.add(walk == 0 ? Kind::begin : Kind::examine, traced.linesAtStart, walk, 0, traced.stitchPosition);
    for (std::size_t taken = 1; taken <= length; ++taken) {
      // The narration lists a closed walk but the first once it has been made.
      const bool listed = taken == length && walk > 0 && traced.closed;
      steps.add(Kind::edge, listed ? traced.linesListed : steps.line, walk, taken);
    }
    // The first walk is the solution from then on, whether it closed or not: the solver copies
    // it out as the circuit when it did not.
    if (walk == 0) steps.inSolution = 1;
    if (walk > 0 && traced.closed) {
      steps.inSolution = walk + 1;
      steps.add(Kind::stitch, traced.linesStitched, walk, length, traced.stitchPosition);
    }
  }
  const std::size_t last = trace.walks.empty() ? noWalk : trace.walks.size() - 1;
  steps.add(Kind::outcome, narrationLines, last, last == noWalk ? 0 : trace.walks[last].vertices.size() - 1);
  return steps.steps;
}
