#include "nametable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Names whose hashes under `key` all share their top ten bits, and so their place in a table of
// 1024 places, as a file prepared against a known key would hold them.
std::vector<std::string> namesMeetingUnder(const HashKey& key, std::size_t count) {
  std::vector<std::string> names;
  for (unsigned n = 0; names.size() < count; ++n) {
    const std::string name = "name" + std::to_string(n);
    if ((hashName(name, key) >> 54) == 0) names.push_back(name);
  }
  return names;
}

TEST(NameHash, NamesThatMeetUnderOneKeySpreadUnderAnother) {
  const HashKey known{1, 2};
  const HashKey other{3, 4};
  const std::vector<std::string> names = namesMeetingUnder(known, 256);
  std::set<std::uint64_t> places;
  for (const std::string& name : names) places.insert(hashName(name, other) >> 54);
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
  NameTable table(known);
  for (std::size_t k = 0; k < names.size(); ++k) ASSERT_EQ(table.intern(names[k]), k);
  for (std::size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(table.intern(names[k]), k);
    EXPECT_EQ(table.nameOf(static_cast<VertexId>(k)), names[k]);
  }
}

// Names are told apart by every byte: those that agree in the bytes kept in the table's places,
// or in the bytes kept by id, or in their length, and those around the length where a name is
// kept aside.
TEST(NameTable, EveryNameIsKeptWholeAndToldApartByEveryByte) {
  const std::vector<std::string> names = {
      "",
      std::string("\0", 1),
      std::string("\0\0", 2),
      "a",
      "A",
      "a ",
      "abcdefghijk",                // as many bytes as a place keeps
      "abcdefghijkl",               // one more
      "abcdefghijkm",               // the same but for the byte behind them
      "abcdefghijklmno",            // the longest kept by id
      "abcdefghijklmnop",           // the shortest kept aside
      "abcdefghijklmnoq",
      std::string(254, 'x'),
      std::string(255, 'x'),        // the length that a place keeps as 255 for every longer name
      std::string(256, 'x'),
      std::string(255, 'x') + "y",
      std::string(100000, 'n'),
      std::string(100000, 'n') + "\xff",
      "\x80\xff\xfe",
  };
  NameTable table;
  for (std::size_t k = 0; k < names.size(); ++k) ASSERT_EQ(table.intern(names[k]), k) << k;
  EXPECT_EQ(table.size(), names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(k);
    VertexId id = 12345;
    ASSERT_TRUE(table.find(names[k], id));
    EXPECT_EQ(id, k);
    EXPECT_EQ(table.nameOf(id), names[k]);
  }
}

// A short name is told apart by the bytes kept in its place alone: each of them must count. Each
// pair of names that differ in one byte is given a key under which the two meet in the table.
TEST(NameTable, ShortNamesDifferingInAnyOneByteAreApart) {
  for (std::size_t length = 1; length <= 13; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      const std::string first(length, 'a');
      std::string second = first;
      second[at] = 'b';
      HashKey key{length, at};
      while (hashName(first, key) >> 54 != hashName(second, key) >> 54) key.first += 0x9E3779B97F4A7C15ull;
      NameTable table(key);
      ASSERT_EQ(table.intern(first), 0u) << second;
      ASSERT_EQ(table.intern(second), 1u) << second;
      EXPECT_EQ(table.intern(first), 0u) << second;
    }
  }
}

TEST(NameTable, FindGivesNoId) {
  NameTable table;
  VertexId id = 7;
  EXPECT_FALSE(table.find("a", id));
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(table.intern("a"), 0u);
  EXPECT_FALSE(table.find("b", id));
  EXPECT_EQ(table.size(), 1u);
  table.clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_FALSE(table.find("a", id));
  EXPECT_EQ(table.intern("b"), 0u);
}

// Interning a whole line gives the ids that one name at a time would give, repeats included, on
// both sides of the batch in which names are hashed together, while the table grows.
TEST(NameTable, InterningALineIsInterningEachNameInTurn) {
  std::vector<std::string> line;
  for (int k = 0; k < 500; ++k) line.push_back("v" + std::to_string(k % 150 == 149 ? 3 : k * 7 % 300));
  line.push_back(std::string(1000, 'L'));
  line.push_back(std::string(1000, 'L'));
  NameTable together;
  NameTable oneByOne;
  for (int round = 0; round < 3; ++round) {
    std::vector<VertexId> ids(line.size());
    together.internAll(line.data(), line.size(), ids.data());
    for (std::size_t k = 0; k < line.size(); ++k) ASSERT_EQ(ids[k], oneByOne.intern(line[k])) << k;
    for (std::string& name : line) name += "+";
  }
  EXPECT_EQ(together.size(), oneByOne.size());
  std::vector<VertexId> all(together.size());
  for (std::size_t id = 0; id < all.size(); ++id) all[id] = static_cast<VertexId>(all.size() - 1 - id);
  std::vector<std::string_view> names(all.size());
  together.namesOf(all.data(), all.size(), names.data());
  for (std::size_t k = 0; k < all.size(); ++k) EXPECT_EQ(names[k], oneByOne.nameOf(all[k]));
}

// A quarter of a million names pass through many growths of the table; each keeps its id and its bytes.
TEST(NameTable, IdsAndNamesSurviveGrowth) {
  NameTable table;
  constexpr VertexId count = 1 << 18;
  for (VertexId k = 0; k < count; ++k) ASSERT_EQ(table.intern((k % 3 == 0 ? "long-name-of-vertex-" : "v") + std::to_string(k)), k);
  for (VertexId k = 0; k < count; k += 997) {
    const std::string name = (k % 3 == 0 ? "long-name-of-vertex-" : "v") + std::to_string(k);
    EXPECT_EQ(table.nameOf(k), name);
    VertexId id = 0;
    EXPECT_TRUE(table.find(name, id));
    EXPECT_EQ(id, k);
  }
}

}  // namespace
