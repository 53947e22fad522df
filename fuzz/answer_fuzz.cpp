// Any bytes as a graph file and an answer: eulercheck's verdict on the answer, and on the circuit
// that the search finds in a graph that eulercheck finds fault with none, which must be right.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "answercheck.h"
#include "eulersolver.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

AnswerVerdict judged(AnswerCheck& check, const std::string& answer, std::size_t blockSize) {
  std::istringstream answerFile(answer);
  BufferedInput input(answerFile, blockSize);
  const AnswerVerdict verdict = check.judge(input);
  require(verdict.right == verdict.fault.empty());
  require(!verdict.graphFault || verdict.fault == check.graphFault());
  return verdict;
}

// Whether an answer can name `name`: it is no separator, and no arrow stands at its beginning.
bool nameable(std::string_view name) {
  return name != "," && name != "-" && name != ">" && name.substr(0, 3) != "\xE2\x86\x92";
}

}  // namespace

// The first byte is the length of the graph file, the rest after it the answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t graphSize = std::min<std::size_t>(data[0], bytes.size());
  std::istringstream graphFile(bytes.substr(0, graphSize));
  Narration silent(NarrationSink::nothing());
  EulerSolver solver(silent);
  solver.readGraph(graphFile);
  AnswerCheck check(solver, data[0] % 2 == 1);
  // The verdict does not depend on the blocks the answer is read in.
  const std::string answer = bytes.substr(graphSize);
  const AnswerVerdict whole = judged(check, answer, 1 << 16);
  const AnswerVerdict cut = judged(check, answer, 1 + answer.size() % 5);
  require(whole.right == cut.right && whole.closed == cut.closed && whole.fault == cut.fault);

  // Where the lists disagree, or a vertex lists itself an odd number of times, the search can count
  // its edges down to none without walking them all; eulercheck finds no circuit there.
  Circuit circuit;
  if (!solver.findEulerCircuit(circuit) || !check.graphFault().empty()) return 0;
  std::string found;
  for (const VertexName& name : circuit) {
    if (!nameable(name)) return 0;
    found += name + "\n";
  }
  require(judged(check, found, 1 << 16).right);
  return 0;
}
