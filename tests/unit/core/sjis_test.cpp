#include "core/sjis.h"

#include <gtest/gtest.h>

namespace talemill {
namespace {

TEST(Sjis, TruncateKeepsTwoByteCharactersWhole) {
  struct Case {
    std::string text;
    size_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a\x82\xa0", 2, "a"},  // the limit falls inside a two-byte character
      {"a\x82\xa0", 3, "a\x82\xa0"},
      {"\x82\xa0\x82\xa2", 3, "\x82\xa0"},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    TruncateSjis(s, c.limit);
    EXPECT_EQ(s, c.expected) << "limit " << c.limit;
  }
}

TEST(Sjis, LowerCaseLeavesTrailBytesAlone) {
  // 0x83 0x41 is katakana A: its trail byte is 'A' and must not be lowered.
  EXPECT_EQ(AsciiLower("ABC\x83\x41Z"), "abc\x83\x41z");
}

}  // namespace
}  // namespace talemill
