/*
 * Fills a list by turning names into ids in the shared VertexNames, and compares it by reading the
 * names back.
 */
#include "vertexlist.h"

#include <string>

VertexList& VertexList::operator=(const std::vector<VertexName>& newNames) {
  // internAll() writes through ids.data(), so a slot for each name must exist first.
  ids.resize(newNames.size());
  names->internAll(newNames.data(), newNames.size(), ids.data());
  return *this;
}

VertexList& VertexList::operator=(std::initializer_list<std::string_view> names) {
  return *this = std::vector<VertexName>(names.begin(), names.end());
}

bool operator==(const VertexList& list, const std::vector<VertexName>& names) {
  if (list.size() != names.size()) return false;
  for (std::size_t position = 0; position < names.size(); ++position) {
    if (list[position] != names[position]) return false;
  }
  return true;
}
