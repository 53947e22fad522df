#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "nametable.h"

/// A walk through the graph: each two neighbouring names are the ends of one edge. A closed walk
/// over k edges holds k + 1 names, its first name again at the end. The search itself walks on
/// ids (Walk); a Circuit is what it gives callers that ask for names.
using Circuit = std::vector<VertexName>;

/// Splices `newCircuit` into `oldCircuit` at the joint: the first name of `newCircuit` that occurs
/// in `oldCircuit`, at its first occurrence there. That element gives way to the whole new circuit.
/// Returns false, changing nothing, when the two have no name in common.
template <typename Sequence>
bool stitchCircuits(const Sequence& newCircuit, Sequence& oldCircuit) {
  using Name = typename Sequence::value_type;
  if (newCircuit.empty()) return false;
  if (&newCircuit == &oldCircuit) {
    const Sequence copy = newCircuit;
    return stitchCircuits(copy, oldCircuit);
  }
  std::size_t joint = 0;
  while (joint < oldCircuit.size() && !(oldCircuit[joint] == newCircuit[0])) ++joint;
  if (joint == oldCircuit.size()) {
    // The search stitches at the first name of the new circuit, found above. For any other name,
    // the first position of every name in the old circuit is looked up instead of rescanned.
    std::unordered_map<Name, std::size_t> firstPosition;
    for (std::size_t position = oldCircuit.size(); position-- > 0;) firstPosition[oldCircuit[position]] = position;
    std::size_t i = 1;
    while (i < newCircuit.size() && firstPosition.count(newCircuit[i]) == 0) ++i;
    if (i == newCircuit.size()) return false;
    joint = firstPosition[newCircuit[i]];
  }
  oldCircuit[joint] = newCircuit[0];
  oldCircuit.insert(oldCircuit.begin() + static_cast<std::ptrdiff_t>(joint) + 1, newCircuit.begin() + 1, newCircuit.end());
  return true;
}
