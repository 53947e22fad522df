#include "nametable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "graphs.h"
#include "siphash.h"

namespace {

// Names whose hashes under `key` all share their top ten bits, and so their place in a table of
// 1024 places, as a file prepared against a known key would hold them: by their SipHash, or by
// their quick hash, which places them in a new table.
std::vector<std::string> namesMeetingUnder(const HashKey& key, std::size_t count, bool quick = false) {
  std::vector<std::string> names;
  for (unsigned n = 0; names.size() < count; ++n) {
    const std::string name = "name" + std::to_string(n);
    if (((quick ? quickHashName(name, key) : hashName(name, key)) >> 54) == 0) names.push_back(name);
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

// The reference outputs of SipHash-2-4 under the key 00 01 ... 0F for the inputs 00 01 ... of
// every length from 0 to 23: every way the last word is made, and one to three whole words.
TEST(NameHash, SipHashGivesTheReferenceOutputs) {
  const std::uint64_t expected[] = {
      0x726fdb47dd0e0e31, 0x74f839c593dc67fd, 0x0d6c8009d9a94f5a, 0x85676696d7fb7e2d, 0xcf2794e0277187b7,
      0x18765564cd99a68d, 0xcbc9466e58fee3ce, 0xab0200f58b01d137, 0x93f5f5799a932462, 0x9e0082df0ba9e4b0,
      0x7a5dbbc594ddb9f3, 0xf4b32f46226bada7, 0x751e8fbc860ee5fb, 0x14ea5627c0843d90, 0xf723ca908e7af2ee,
      0xa129ca6149be45e5, 0x3f2acc7f57c29bdb, 0x699ae9f52cbe4794, 0x4bc1b3f0968dd39c, 0xbb6dc91da77961bd,
      0xbed65cf21aa2ee98, 0xd0f2cbb02e3b67c7, 0x93536795e3a33e88, 0xa80c038ccd5ccec8};
  std::string input;
  for (const std::uint64_t output : expected) {
    EXPECT_EQ((sipHash<2, 4>(input, 0x0706050403020100, 0x0f0e0d0c0b0a0908)), output) << input.size() << " bytes";
    input.push_back(static_cast<char>(input.size()));
  }
}

// Names built so that a hash mixing each word in as g((h ^ w) * M), as the quick hash does, gives
// them all one value under every key; their SipHash spreads them as any names.
TEST(NameHash, NamesBuiltAgainstTheQuickHashSpreadUnderSipHash) {
  const std::vector<std::string> names = graphs::namesMeetingUnderXorMultiply(10);
  for (const HashKey& key : {HashKey{1, 2}, HashKey::ofThisProcess()}) {
    std::set<std::uint64_t> quick;
    std::set<std::uint64_t> places;
    for (const std::string& name : names) {
      quick.insert(quickHashName(name, key));
      places.insert(hashName(name, key) >> 54);
    }
    EXPECT_EQ(quick.size(), 1u);
    // 1024 names thrown at random into 1024 places fill about 647 of them.
    EXPECT_GT(places.size(), 560u);
  }
}

TEST(NameHash, EveryProcessDrawsAKeyOfItsOwn) {
  EXPECT_EQ(&HashKey::ofThisProcess(), &HashKey::ofThisProcess());
  const HashKey first = HashKey::random();
  const HashKey second = HashKey::random();
  EXPECT_FALSE(first.first == second.first && first.second == second.second);
}

TEST(NameTable, NamesThatMeetInTheTableKeepIdsOfTheirOwn) {
  const HashKey known{1, 2};
  const std::vector<std::string> names = namesMeetingUnder(known, 2000, true);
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
      while (quickHashName(first, key) >> 54 != quickHashName(second, key) >> 54) key.first += 0x9E3779B97F4A7C15ull;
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

// Each name of a graph file is looked up about twice: once on its own line, once in a list.
struct Interned {
  bool bySipHash;
  double stepsPerLookup;
};
Interned internTwice(const std::vector<std::string>& names, const HashKey& key) {
  NameTable table(key);
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(table.intern(names[k]), k);
  }
  return {table.placesBySipHash(), static_cast<double>(table.stepsPastHome()) / static_cast<double>(2 * names.size())};
}

// Names made to meet under the quick hash turn the table to SipHash before their lookups step
// over more than a few places each; ordinary names, short and long, never do.
TEST(NameTable, NamesMadeToMeetCostAFewStepsALookup) {
  const HashKey key = HashKey::ofThisProcess();
  const Interned chosen = internTwice(graphs::namesMeetingUnderXorMultiply(14), key);
  EXPECT_TRUE(chosen.bySipHash);
  EXPECT_LT(chosen.stepsPerLookup, 2.5);
  const Interned meeting = internTwice(namesMeetingUnder(HashKey{1, 2}, 2000, true), HashKey{1, 2});
  EXPECT_TRUE(meeting.bySipHash);
  EXPECT_LT(meeting.stepsPerLookup, 2.5);
  for (const auto& names : {graphs::namesOfLength(1 << 14, 128), graphs::namesOfLength(1 << 18, 8)}) {
    const Interned ordinary = internTwice(names, key);
    EXPECT_FALSE(ordinary.bySipHash);
    EXPECT_LT(ordinary.stepsPerLookup, 1.5);
  }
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
