/*
 * Checks the character ranges handed to the menu font and the list of fixed-pitch Japanese faces.
 * The ranges are a flat list of first and last pairs closed by a single zero, and the tests walk
 * it two values at a time. The face list depends on the fonts installed where the test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/font_list.h"
#include "platform/imgui_glyph_ranges.h"

namespace talemill::platform {
namespace {

// Both ends of a pair count as inside. The loop needs a full pair, so it stops before the closing
// zero: with {32, 126, 0} it looks at index 0 and ends at index 2. An empty list covers nothing.
bool Covers(const std::vector<uint16_t>& ranges, char32_t c) {
  for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
    if (c >= ranges[i] && c <= ranges[i + 1]) return true;
  }
  return false;
}

TEST(MenuFont, GlyphRangesCoverTheWholeCp932Table) {
  const std::vector<uint16_t> ranges = Cp932GlyphRanges();
  ASSERT_FALSE(ranges.empty());
  EXPECT_EQ(ranges.back(), 0);
  size_t count = 0;
  for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
    ASSERT_LE(ranges[i], ranges[i + 1]);
    if (i >= 2) {
      // A range has to start at least two past the end of the one before. After 32 to 126, a range
      // starting at 127 fails, because the two should have been one.
      ASSERT_GT(ranges[i], ranges[i - 1] + 1) << "ranges are merged and ascending";
    }
    count += ranges[i + 1] - ranges[i] + 1u;
  }
  EXPECT_GT(count, 7000u);  // JIS level 1 and 2 kanji, kana, symbols, the vendor extensions
  for (char32_t c : {U'A', U'ア', U'ｱ', U'画', U'﨑', U'髙', U'①', U'＜', U'ー'}) {
    EXPECT_TRUE(Covers(ranges, c)) << static_cast<unsigned>(c);
  }
}

TEST(MenuFont, FixedPitchJapaneseFacesIncludeDualSpacedGothic) {
  const std::vector<std::string> faces = ListFixedPitchJapaneseFaces(180);
  // fonts-ipafont-gothic is one of the build's packages; it reports dual spacing.
  EXPECT_NE(std::find(faces.begin(), faces.end(), std::string("IPAゴシック")), faces.end());
  EXPECT_EQ(std::find(faces.begin(), faces.end(), std::string("IPAPゴシック")), faces.end()) << "proportional";
  EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
  // The argument is an upper limit on the number of faces returned.
  EXPECT_LE(ListFixedPitchJapaneseFaces(1).size(), 1u);
}

}  // namespace
}  // namespace talemill::platform
