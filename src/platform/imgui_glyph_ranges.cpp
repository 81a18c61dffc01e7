/*
 * Builds the glyph ranges by asking iconv for the code point of each possible CP932 byte sequence.
 * The results are collected unsorted, with 0 for sequences that have no character, then filtered,
 * sorted, freed of duplicates and merged into runs. If iconv does not offer the conversion, only
 * the ASCII range remains.
 */
#include "platform/imgui_glyph_ranges.h"

#include <iconv.h>

#include <algorithm>

namespace talemill::platform {

namespace {

bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The code point of one CP932 character, or 0 when the table has none.
char32_t Convert(iconv_t cd, const char* bytes, size_t length) {
  char32_t cp = 0;
  char* in = const_cast<char*>(bytes);
  size_t inLeft = length;
  char* out = reinterpret_cast<char*>(&cp);
  size_t outLeft = sizeof cp;
  // Resets the descriptor, so a failed sequence leaves nothing behind for the next one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Success means exactly one code point: all four output bytes must be filled.
  if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || outLeft != 0) return 0;
  return cp;
}

}  // namespace

std::vector<uint16_t> Cp932GlyphRanges() {
  std::vector<char32_t> points;
  for (char32_t c = 0x20; c < 0x7F; ++c) points.push_back(c);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    for (unsigned b = 0xA1; b <= 0xDF; ++b) {  // half-width katakana
      const char one = static_cast<char>(b);
      points.push_back(Convert(cd, &one, 1));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLead(lead)) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrail(trail)) continue;
        const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        points.push_back(Convert(cd, two, 2));
      }
    }
    iconv_close(cd);
  }
  // The atlas takes 16-bit code points; CP932 lies wholly in the basic plane.
  std::erase_if(points, [](char32_t c) { return c == 0 || c > 0xFFFF; });
  // The merge below needs ascending points without duplicates.
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());

  std::vector<uint16_t> ranges;
  // Each run of consecutive points becomes one pair: 0x41, 0x42, 0x43, 0x50 gives 0x41, 0x43,
  // 0x50, 0x50.
  for (size_t i = 0; i < points.size();) {
    size_t j = i;
    while (j + 1 < points.size() && points[j + 1] == points[j] + 1) ++j;
    ranges.push_back(static_cast<uint16_t>(points[i]));
    ranges.push_back(static_cast<uint16_t>(points[j]));
    i = j + 1;
  }
  ranges.push_back(0);
  return ranges;
}

}  // namespace talemill::platform
