// The lookup form made eight bytes at a time against the byte-at-a-time rule, at every length
// around the word edges and with Shift-JIS characters at every position; and the index table
// itself: first entry wins, growth keeps every name, lookups by bytes only.
#include "archive/name_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/sjis.h"

namespace talemill {
namespace {

// The rule as written down: `/` to `\`, ASCII capitals to lower case, a lead byte's trail kept.
std::string ReferenceForm(const std::string& name) {
  std::string out = name;
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsSjisLead(c) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    if (c == '/') out[i] = '\\';
    if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void ExpectKey(const std::string& name) {
  LookupKey key;
  ASSERT_TRUE(MakeLookupKey(name, key));
  const std::string expected = ReferenceForm(name);
  EXPECT_EQ(std::string(key.View()), expected) << name;
  EXPECT_EQ(key.hash, IndexNameHash(expected)) << name;
}

TEST(NameIndex, LookupFormOfEveryAsciiByteAtEveryPlace) {
  for (int c = 0; c < 128; ++c) {
    for (size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 31u}) {
      for (size_t at = 0; at < length; ++at) {
        std::string name(length, 'x');
        name[at] = static_cast<char>(c);
        ExpectKey(name);
      }
    }
  }
}

TEST(NameIndex, LookupFormKeepsTrailBytesThatLookLikeLettersOrSeparators) {
  // 'ア' is 83 41 (trail 'A'), '表' is 95 5C (trail '\'), 'ヂ' is 83 61 (trail 'a'), and a lead
  // byte with '/' after it keeps the '/' as its trail.
  const std::string characters[] = {"\x83\x41", "\x95\x5C", "\x83\x61", "\x83/", "\xE0\x5A", "\x81"};
  for (const std::string& ch : characters) {
    for (size_t before = 0; before <= 17; ++before) {
      for (size_t after : {0u, 1u, 6u, 7u, 8u, 9u}) {
        ExpectKey(std::string(before, 'B') + ch + std::string(after, 'C') + "/X.BMP");
        ExpectKey(std::string(before, '/') + ch + std::string(after, 'Z'));
      }
    }
  }
}

TEST(NameIndex, LookupFormOfRandomBytes) {
  std::mt19937 rng(3);
  const char alphabet[] = {'a', 'Z', 'A', 'z', '/', '\\', '.', '0', '@', '[', '`', '{', '\x81', '\x9F', '\xE0',
                           '\xFC', '\x80', '\xA0', '\x41', '\x5C', '\x7F', '\x00'};
  for (int round = 0; round < 20000; ++round) {
    std::string name(rng() % 40, ' ');
    for (char& c : name) c = alphabet[rng() % sizeof alphabet];
    ExpectKey(name);
  }
}

TEST(NameIndex, NamesTooLongAreRefused) {
  LookupKey key;
  EXPECT_TRUE(MakeLookupKey(std::string(kArchiveNameLimit - 1, 'A'), key));
  EXPECT_FALSE(MakeLookupKey(std::string(kArchiveNameLimit, 'a'), key));
}

bool Find(const ArchiveIndex& index, const std::string& name, ArchiveEntryInfo& out) {
  LookupKey key;
  return MakeLookupKey(name, key) && FindInIndex(index, key, out);
}

TEST(NameIndex, FirstEntryWinsAndGrowthKeepsEveryName) {
  ArchiveIndex index;
  ArchiveEntryInfo out;
  EXPECT_FALSE(Find(index, "a.txt", out));
  for (uint32_t i = 0; i < 5000; ++i) {
    AddToIndex(index, "scene\\" + std::to_string(i) + ".bmp", ArchiveEntryInfo{1, 2, i, i, i});
    AddToIndex(index, "scene\\" + std::to_string(i) + ".bmp", ArchiveEntryInfo{3, 0, 0, 0, 0});  // a later copy
  }
  AddToIndex(index, "", ArchiveEntryInfo{4, 0, 7, 0, 0});
  EXPECT_EQ(index.count, 5001u);
  for (uint32_t i = 0; i < 5000; ++i) {
    ASSERT_TRUE(Find(index, "SCENE/" + std::to_string(i) + ".BMP", out)) << i;
    EXPECT_EQ(out.archive, 1);
    EXPECT_EQ(out.position, i);
  }
  ASSERT_TRUE(Find(index, "", out));
  EXPECT_EQ(out.position, 7u);
  EXPECT_FALSE(Find(index, "scene\\5000.bmp", out));
  EXPECT_FALSE(Find(index, "scene\\1.bm", out));
  const std::vector<std::string> names = IndexedNames(index);
  ASSERT_EQ(names.size(), 5001u);
  EXPECT_EQ(names[0], "scene\\0.bmp");
  EXPECT_EQ(names.back(), "");
  ClearIndex(index);
  EXPECT_FALSE(Find(index, "scene\\0.bmp", out));
  EXPECT_TRUE(IndexedNames(index).empty());
}

TEST(NameIndex, FiledNamesAreMatchedByTheirBytesOnly) {
  // The index files names as it is given them: a stored `/` or capital is never asked for.
  ArchiveIndex index;
  AddToIndex(index, "bg/a.bmp", ArchiveEntryInfo{});
  AddToIndex(index, "BG\\B.BMP", ArchiveEntryInfo{});
  ArchiveEntryInfo out;
  EXPECT_FALSE(Find(index, "bg/a.bmp", out));
  EXPECT_FALSE(Find(index, "BG\\B.BMP", out));
}

}  // namespace
}  // namespace talemill
