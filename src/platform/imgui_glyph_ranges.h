#pragma once
// Glyph ranges for the menu font: every character of the CP932 table, so any caption or face name
// a script can write shows (the font library's own Japanese range covers only the common kanji).
#include <cstdint>
#include <vector>

namespace talemill::platform {

// Pairs of first and last code point, ascending and merged, ending with 0 (the form the font
// atlas takes). Includes the printable ASCII range.
std::vector<uint16_t> Cp932GlyphRanges();

}  // namespace talemill::platform
