// Benchmarks of the three stages of the program on generated graphs of 10^3 to 10^6 edges:
// tokenizing the adjacency lines, reading with verification, and the search; and of eulercheck
// judging the circuit found. The graph is read
// from a file, as the program reads it. The narration goes to a stream that discards it, flushed
// after every line as the program does, so what is measured is the program's own work; the cost
// of writing the narration is measured by bench/scale.sh.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "answercheck.h"
#include "eulersolver.h"
#include "graphreader.h"
#include "graphs.h"
#include "tokenizer.h"

namespace {

// Discards everything written to it, counting the bytes; a flush costs nothing but the count.
class DiscardingBuffer : public std::streambuf {
 public:
  DiscardingBuffer() { setp(space, space + sizeof space); }
  std::int64_t bytes() const { return total + (pptr() - pbase()); }

 protected:
  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    total += pptr() - pbase();
    setp(space, space + sizeof space);
    return 0;
  }

 private:
  char space[4096];
  std::int64_t total = 0;
};

struct GeneratedGraph {
  std::size_t edges = 0;
  std::string text;                // the whole graph file
  std::vector<std::string> lines;  // its adjacency lines
  std::string path;                // where the file lies
  ~GeneratedGraph() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// Generating the larger graphs takes a while, and every benchmark runs more than once.
const GeneratedGraph& generated(const std::string& family, std::size_t edges) {
  static std::map<std::pair<std::string, std::size_t>, std::unique_ptr<GeneratedGraph>> cache;
  std::unique_ptr<GeneratedGraph>& entry = cache[{family, edges}];
  if (!entry) {
    const graphs::AdjacencyLists graph = graphs::family(family, edges);
    entry = std::make_unique<GeneratedGraph>();
    entry->edges = graph.edgeCount;
    entry->text = graphs::fileText(graph);
    std::istringstream in(entry->text);
    std::string line;
    std::getline(in, line);  // the vertex count
    while (std::getline(in, line)) entry->lines.push_back(line);
    entry->path = (std::filesystem::temp_directory_path() /
                   ("eulersolver-bench-" + std::to_string(getpid()) + "-" + family + "-" + std::to_string(edges) + ".txt"))
                      .string();
    std::ofstream(entry->path, std::ios::binary) << entry->text;
  }
  return *entry;
}

void reportRates(benchmark::State& state, const GeneratedGraph& graph) {
  state.SetComplexityN(static_cast<std::int64_t>(graph.edges));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(graph.edges));
  state.counters["edges"] = static_cast<double>(graph.edges);
}

void tokenizing(benchmark::State& state, const std::string& family) {
  const GeneratedGraph& graph = generated(family, static_cast<std::size_t>(state.range(0)));
  TokenStore store(maximumTokensPerLine);
  for (auto _ : state) {
    unsigned tokens = 0;
    for (const std::string& line : graph.lines) {
      LineTokenizer tokenizer(store);
      tokenizer.take(line.data(), line.size());
      tokens += tokenizer.finish();
    }
    benchmark::DoNotOptimize(tokens);
  }
  reportRates(state, graph);
}

void readingWithVerification(benchmark::State& state, const std::string& family) {
  const GeneratedGraph& graph = generated(family, static_cast<std::size_t>(state.range(0)));
  DiscardingBuffer discarded;
  std::ostream stream(&discarded);
  Narration narration(stream);
  for (auto _ : state) {
    EulerSolver solver(narration);
    solver.readGraphFile(graph.path);
    benchmark::DoNotOptimize(solver.edgeCount);
  }
  reportRates(state, graph);
  state.counters["output_bytes"] = static_cast<double>(discarded.bytes()) / static_cast<double>(state.iterations());
}

// eulercheck's work on the graph and the circuit that the search finds in it, a name a line: the
// graph read without a word, its edges counted into the multiset, and the circuit judged.
void checking(benchmark::State& state, const std::string& family) {
  const GeneratedGraph& graph = generated(family, static_cast<std::size_t>(state.range(0)));
  std::string answer;
  {
    Narration silent(NarrationSink::nothing());
    EulerSolver solver(silent);
    Circuit circuit;
    solver.solveGraphFile(graph.path, circuit);
    for (const VertexName& name : circuit) answer.append(name).push_back('\n');
  }
  for (auto _ : state) {
    Narration silent(NarrationSink::nothing());
    EulerSolver solver(silent);
    solver.readGraphFile(graph.path);
    AnswerCheck check(solver, false);
    std::istringstream answerFile(answer);
    BufferedInput input(answerFile, 1 << 16);
    benchmark::DoNotOptimize(check.judge(input).right);
  }
  reportRates(state, graph);
}

void search(benchmark::State& state, const std::string& family) {
  const GeneratedGraph& graph = generated(family, static_cast<std::size_t>(state.range(0)));
  DiscardingBuffer discarded;
  std::ostream stream(&discarded);
  Narration narration(stream);
  std::int64_t searchBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto solver = std::make_unique<EulerSolver>(narration);
    solver->readGraphFile(graph.path);
    const std::int64_t before = discarded.bytes();
    state.ResumeTiming();
    const bool found = solver->findEulerCircuit();
    state.PauseTiming();
    searchBytes += discarded.bytes() - before;
    solver.reset();  // freeing the graph is no part of the search
    state.ResumeTiming();
    if (!found) {
      state.SkipWithError("no Euler circuit found");
      break;
    }
  }
  reportRates(state, graph);
  state.counters["output_bytes"] = static_cast<double>(searchBytes) / static_cast<double>(state.iterations());
}

// The names the name table is measured on: ordinary names; names that share the top bits of
// their quick hashes under a fixed key, as a file prepared against a known key would hold them;
// 2^16 names built to meet under the quick hash whatever its key, and as many ordinary names as
// long as those.
enum class Names { ordinary, meetingUnderAKnownKey, builtAgainstTheQuickHash, asLongAsBuilt };

const std::vector<std::string>& namesOfKind(Names kind) {
  static std::map<Names, std::vector<std::string>> made;
  std::vector<std::string>& names = made[kind];
  if (!names.empty()) return names;
  constexpr unsigned builtBits = 16;
  if (kind == Names::builtAgainstTheQuickHash) {
    names = graphs::namesMeetingUnderXorMultiply(builtBits);
  } else if (kind == Names::asLongAsBuilt) {
    names = graphs::namesOfLength(std::size_t{1} << builtBits, 8 * (builtBits + 2));
  } else {
    const HashKey fixed;  // a key everybody knows
    for (std::uint64_t n = 0; names.size() < 80'000; ++n) {
      std::string name = "v" + std::to_string(n);
      if (kind == Names::ordinary || (quickHashName(name, fixed) >> 54) == 0) names.push_back(std::move(name));
    }
  }
  return names;
}

// Gives every name an id, then looks each up once more: with this process's key, or with the
// fixed key the names meeting under it were chosen against.
void nameTable(benchmark::State& state, Names kind, bool keyKnown) {
  const std::vector<std::string>& names = namesOfKind(kind);
  for (auto _ : state) {
    NameTable table = keyKnown ? NameTable(HashKey{}) : NameTable();
    for (const std::string& name : names) benchmark::DoNotOptimize(table.intern(name));
    for (const std::string& name : names) benchmark::DoNotOptimize(table.intern(name));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(names.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, Names> nameKinds[] = {{"ordinary", Names::ordinary},
                                                     {"colliding", Names::meetingUnderAKnownKey},
                                                     {"builtAgainstTheQuickHash", Names::builtAgainstTheQuickHash},
                                                     {"asLongAsBuilt", Names::asLongAsBuilt}};
  for (const auto& [name, kind] : nameKinds) {
    benchmark::RegisterBenchmark((std::string("NameTable/") + name).c_str(), nameTable, kind, false)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("NameTable/colliding/keyKnown", nameTable, Names::meetingUnderAKnownKey, true)
      ->Unit(benchmark::kMillisecond);
  const char* const families[] = {"cycle", "hub", "random", "torus", "oneway"};
  const std::pair<const char*, void (*)(benchmark::State&, const std::string&)> stages[] = {
      {"Tokenize", tokenizing}, {"ReadAndVerify", readingWithVerification}, {"Search", search},
      {"Check", checking}};
  for (const auto& [stage, measure] : stages) {
    for (const std::string family : families) {
      benchmark::RegisterBenchmark((std::string(stage) + "/" + family).c_str(), measure, family)
          ->RangeMultiplier(4)
          ->Range(1 << 10, 1 << 20)
          ->Unit(benchmark::kMillisecond)
          ->Complexity();
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
