/*
 * Changes the names in bulk while keeping one withEntry flag per id, which addEntry() and
 * hasEntry() index directly.
 */
#include "vertexnames.h"

void VertexNames::internAll(const std::string* names, std::size_t count, VertexId* ids) {
  nameTable.internAll(names, count, ids);
  // Only new names add flags: 3 known and 2 new make 5.
  growEntries();
}

void VertexNames::internAll(const std::string_view* names, std::size_t count, const std::uint64_t* hashes, VertexId* ids) {
  nameTable.internAll(names, count, hashes, ids);
  growEntries();
}

void VertexNames::clear() {
  nameTable.clear();
  withEntry.clear();
  entries = 0;
}

void VertexNames::reserve(std::size_t count) {
  nameTable.reserve(count);
  withEntry.reserve(count);
}
