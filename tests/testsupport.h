#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "adjacencylists.h"
#include "walkablegraph.h"

namespace testsupport {

// The lists and the walkable graph by name, as the tests state lists. None of these gives a name
// an id.

// The names in the list of `name`, in order; empty when the name is unknown.
inline std::vector<VertexName> namesIn(const WalkableGraph& graph, const std::string& name) {
  std::vector<VertexName> names;
  VertexId id = 0;
  if (graph.names().find(name, id)) graph.forEachNeighbor(id, [&](VertexId neighbor) { names.emplace_back(graph.names().nameOf(neighbor)); });
  return names;
}

inline bool hasEntry(const WalkableGraph& graph, const std::string& name) {
  VertexId id = 0;
  return graph.names().find(name, id) && graph.hasEntry(id);
}

// Makes `neighbors` the list of `name`, giving every name an id and `name` an entry.
inline void assign(AdjacencyLists& lists, const std::string& name, const std::vector<VertexName>& neighbors) {
  const VertexId id = lists.lookup(name);
  std::vector<VertexId> ids(neighbors.size());
  lists.internAll(neighbors.data(), neighbors.size(), ids.data());
  lists.assign(id, ids.data(), ids.size());
}

// tests/data holds one folder per case: the graph file <case>.txt beside its expected outputs
// (session.out, the whole session of that name typed in; reading.out, the narration of the reading
// alone; search.out, of the search alone; eulerdraw.dot). An example's folder holds its expected
// outputs only: its graph file is examples/<case>.txt.
inline std::string fixturePath(const std::string& name) { return std::string(TEST_DATA_DIR) + "/" + name; }

// The graph file of the case `name`: its own, or the example's.
inline std::string caseGraph(const std::string& name) {
  const std::string own = fixturePath(name + "/" + name + ".txt");
  return std::filesystem::exists(own) ? own : std::string(EXAMPLES_DIR) + "/" + name + ".txt";
}

inline std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture file: " + path);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

inline std::string readFixture(const std::string& name) { return readWholeFile(fixturePath(name)); }

// A scratch directory of its own for one test, in the system's temporary directory, removed
// with it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      const std::filesystem::path made = base / ("eulersolver-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(made)) path = made.generic_string();
    }
    if (path.empty()) throw std::runtime_error("cannot make a scratch directory");
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
  }
  std::string path;
};

}  // namespace testsupport

// The real program run in child processes, for the tests that are built on POSIX systems only.
#ifndef _WIN32
#include "programrun.h"
#endif
