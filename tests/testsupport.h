#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "adjacencymap.h"

namespace testsupport {

// The adjacency map by name, as the tests state lists. None of these gives a name an id.

// The names in the list of `name`, in order; empty when the name is unknown.
inline std::vector<VertexName> namesIn(const AdjacencyMap& map, const std::string& name) {
  std::vector<VertexName> names;
  VertexId id = 0;
  if (map.names().find(name, id)) map.forEachNeighbor(id, [&](VertexId neighbor) { names.emplace_back(map.names().nameOf(neighbor)); });
  return names;
}

inline bool hasEntry(const AdjacencyMap& map, const std::string& name) {
  VertexId id = 0;
  return map.names().find(name, id) && map.hasEntry(id);
}

// Makes `neighbors` the list of `name`, giving every name an id and `name` an entry.
inline void assign(AdjacencyMap& map, const std::string& name, const std::vector<VertexName>& neighbors) {
  const VertexId id = map.lookup(name);
  std::vector<VertexId> ids(neighbors.size());
  map.internAll(neighbors.data(), neighbors.size(), ids.data());
  map.assign(id, ids.data(), ids.size());
}

inline std::string fixturePath(const std::string& name) { return std::string(TEST_DATA_DIR) + "/" + name; }

inline std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture file: " + path);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

inline std::string readFixture(const std::string& name) { return readWholeFile(fixturePath(name)); }

// A scratch directory of its own for one test, removed with it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/eulersolver-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) throw std::runtime_error("cannot make a scratch directory");
    path = made;
  }
  ~ScratchDirectory() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
  }
  std::string path;
};

struct ProgramRun {
  std::string output;
  std::string errors;
  int status;
};

// Runs the real program in `directory`, its standard input a pipe fed with `input`.
inline ProgramRun runProgram(const std::string& input, const std::string& directory,
                             const std::string& program = EULERSOLVER_PROGRAM, const std::string& redirect = "") {
  ScratchDirectory scratch;
  scratch.write("input", input);
  const std::string command = "cd '" + directory + "' && cat '" + scratch.file("input") + "' | '" + program +
                              "' " + (redirect.empty() ? "> '" + scratch.file("output") + "'" : redirect) + " 2> '" +
                              scratch.file("errors") + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = redirect.empty() ? readWholeFile(scratch.file("output")) : "";
  run.errors = readWholeFile(scratch.file("errors"));
  return run;
}

}  // namespace testsupport
