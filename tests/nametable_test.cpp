#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "adjacencymap.h"

namespace {

// Names whose hashes under `key` all share their low ten bits, as a file prepared against a
// known key would hold them.
std::vector<std::string> namesMeetingUnder(const HashKey& key, std::size_t count) {
  std::vector<std::string> names;
  for (unsigned n = 0; names.size() < count; ++n) {
    const std::string name = "name" + std::to_string(n);
    if ((hashName(name, key) & 1023) == 0) names.push_back(name);
  }
  return names;
}

TEST(NameHash, NamesThatMeetUnderOneKeySpreadUnderAnother) {
  const HashKey known{1, 2};
  const HashKey other{3, 4};
  const std::vector<std::string> names = namesMeetingUnder(known, 256);
  std::set<std::uint64_t> places;
  for (const std::string& name : names) places.insert(hashName(name, other) & 1023);
  // 256 names thrown at random into 1024 places fill about 226 of them.
  EXPECT_GT(places.size(), 190u);
}

TEST(NameHash, EveryProcessDrawsAKeyOfItsOwn) {
  EXPECT_EQ(&HashKey::ofThisProcess(), &HashKey::ofThisProcess());
  const HashKey first = HashKey::random();
  const HashKey second = HashKey::random();
  EXPECT_FALSE(first.first == second.first && first.second == second.second);
}

TEST(NameTable, NamesThatMeetInTheTableKeepIdsOfTheirOwn) {
  const HashKey known{1, 2};
  const std::vector<std::string> names = namesMeetingUnder(known, 2000);
  AdjacencyMap map(known);
  for (std::size_t k = 0; k < names.size(); ++k) ASSERT_EQ(map.idOf(names[k]), k);
  for (std::size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(map.idOf(names[k]), k);
    EXPECT_EQ(map.nameOf(static_cast<VertexId>(k)), names[k]);
  }
}

}  // namespace
