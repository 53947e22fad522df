// Writes a generated graph file to standard output: writegraph FAMILY EDGES [COLUMNS].
// FAMILY is cycle, oneway, hub, random or torus; COLUMNS sets the columns of a torus. chosen is
// a cycle through names built to meet under a hash that mixes words in by multiplication, padded
// one through ordinary names as long.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "graphs.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: writegraph cycle|oneway|hub|random|torus|chosen|padded EDGES [COLUMNS]\n";
    return 2;
  }
  try {
    const std::string name = argv[1];
    const std::size_t edges = std::stoul(argv[2]);
    graphs::AdjacencyLists graph;
    std::vector<std::string> names;
    if (name == "torus" && argc == 4) {
      graph = graphs::torusOf(edges, static_cast<std::uint32_t>(std::stoul(argv[3])));
    } else if (name == "chosen" || name == "padded") {
      // A cycle through names built to meet under a fixed mixing, or through as many ordinary
      // names of their length: a power of two of them, at most EDGES.
      unsigned bits = 2;
      while (bits < 24 && std::size_t{2} << bits <= edges) ++bits;
      names = name == "chosen" ? graphs::namesMeetingUnderXorMultiply(bits)
                               : graphs::namesOfLength(std::size_t{1} << bits, 8 * (bits + 2));
      graph = graphs::cycle(names.size());
    } else {
      graph = graphs::family(name, edges);
    }
    const std::string text = graphs::fileText(graph, names);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::cerr << graph.edgeCount << " edges, " << graph.neighbors.size() << " vertices\n";
  } catch (const std::exception& error) {
    std::cerr << "writegraph: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
