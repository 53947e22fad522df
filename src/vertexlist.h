#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

#include "largearray.h"
#include "nametable.h"
#include "vertexnames.h"

/// A list of vertex names kept as the ids of the names in VertexNames: four bytes a name instead
/// of a string of its own, for a graph of millions of vertices holds them all. The names read back
/// as views of the stored names, valid until the next name gets an id.
class VertexList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator(const VertexId* at, const NameTable* names) : at(at), names(names) {}
    std::string_view operator*() const { return names->nameOf(*at); }
    const_iterator& operator++() {
      ++at;
      return *this;
    }
    difference_type operator-(const const_iterator& other) const { return at - other.at; }
    bool operator==(const const_iterator& other) const { return at == other.at; }
    bool operator!=(const const_iterator& other) const { return at != other.at; }

   private:
    const VertexId* at;
    const NameTable* names;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;

  /// An empty list of names of `names`, which must outlive it.
  explicit VertexList(VertexNames& names) : names(&names) {}
  VertexList(const VertexList&) = delete;

  /// Makes `names` the list, giving each an id (and no entry) when it has none.
  VertexList& operator=(const std::vector<VertexName>& names);
  VertexList& operator=(std::initializer_list<std::string_view> names);

  /// Appends the name that `id` stands for.
  void push_back(VertexId id) { ids.push_back(id); }
  void clear() { ids.clear(); }
  void reserve(std::size_t count) { ids.reserve(count); }

  std::size_t size() const { return ids.size(); }
  bool empty() const { return ids.empty(); }
  std::string_view operator[](std::size_t position) const { return names->table().nameOf(ids[position]); }
  /// The id of the name at `position`.
  VertexId idAt(std::size_t position) const { return ids[position]; }
  const_iterator begin() const { return const_iterator(ids.data(), &names->table()); }
  const_iterator end() const { return const_iterator(ids.data() + ids.size(), &names->table()); }

 private:
  VertexNames* names;
  LargeArray<VertexId> ids;
};

/// Whether the list holds exactly `names`, in order.
bool operator==(const VertexList& list, const std::vector<VertexName>& names);
inline bool operator!=(const VertexList& list, const std::vector<VertexName>& names) { return !(list == names); }
