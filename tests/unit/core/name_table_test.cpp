#include "core/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talemill {
namespace {

// A name in a buffer zero-padded to whole words, as the token reader leaves it.
struct Padded {
  explicit Padded(const std::string& name) : bytes((name.size() / 8 + 1) * 8, '\0') { bytes.replace(0, name.size(), name); }
  std::string bytes;
};

// Many names, so that probes run over occupied slots: names sharing their first eight bytes,
// differing only in length, the empty name. Every lookup finds each, and misses the absent ones.
TEST(NameTable, FindsEveryNameAndNoOther) {
  std::vector<std::string> names = {"", "a", "if", "add", "next", "mov", "goto", "abcdefgh", "abcdefgh1",
                                    "abcdefgh2", "abcdefghij", std::string(254, 'z')};
  for (int i = 0; i < 500; ++i) names.push_back("name" + std::to_string(i));
  const std::vector<std::string> absent = {"b", "abcdefg", "abcdefgh3", "abcdefghi", "name500", std::string(253, 'z'),
                                           std::string("a\0", 2)};
  for (int sparseness : {0, 1, 3}) {
    NameTable table(sparseness);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(table.Insert(names[i], static_cast<int>(i)));
    EXPECT_FALSE(table.Insert("add", 99));
    EXPECT_EQ(table.Count(), static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string& n = names[i];
      EXPECT_EQ(table.Find(n), static_cast<int>(i)) << n;
      Padded p(n);
      EXPECT_EQ(table.FindPadded(p.bytes.data(), static_cast<uint32_t>(n.size()), HashName(n)), static_cast<int>(i)) << n;
      EXPECT_EQ(HashPaddedName(p.bytes.data(), n.size()), HashName(n)) << n;
      if (!n.empty() && n.size() < 8) {
        EXPECT_EQ(table.FindShort(LoadWord(p.bytes.data()), HashName(n)), static_cast<int>(i)) << n;
      }
    }
    for (const std::string& n : absent) {
      EXPECT_EQ(table.Find(n), NameTable::kMissing) << n;
      Padded p(n);
      EXPECT_EQ(table.FindPadded(p.bytes.data(), static_cast<uint32_t>(n.size()), HashName(n)), NameTable::kMissing) << n;
      // A short name with no zero byte is found by its first word: a longer name that begins
      // with it ("abcdefg" of "abcdefgh") is not it.
      if (!n.empty() && n.size() < 8 && n.find('\0') == std::string::npos) {
        EXPECT_EQ(table.FindShort(LoadWord(p.bytes.data()), HashName(n)), NameTable::kMissing) << n;
      }
    }
    table.Clear();
    EXPECT_EQ(table.Find("add"), NameTable::kMissing);
    EXPECT_EQ(table.Find(""), NameTable::kMissing);
  }
}

}  // namespace
}  // namespace talemill
