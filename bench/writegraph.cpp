// Writes a generated graph file to standard output: writegraph FAMILY EDGES [COLUMNS].
// FAMILY is cycle, oneway, hub, random or torus; COLUMNS sets the columns of a torus.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "graphs.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: writegraph cycle|oneway|hub|random|torus EDGES [COLUMNS]\n";
    return 2;
  }
  try {
    const std::string name = argv[1];
    const std::size_t edges = std::stoul(argv[2]);
    graphs::AdjacencyLists graph;
    if (name == "torus" && argc == 4) {
      graph = graphs::torusOf(edges, static_cast<std::uint32_t>(std::stoul(argv[3])));
    } else {
      graph = graphs::family(name, edges);
    }
    const std::string text = graphs::fileText(graph);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::cerr << graph.edgeCount << " edges, " << graph.neighbors.size() << " vertices\n";
  } catch (const std::exception& error) {
    std::cerr << "writegraph: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
