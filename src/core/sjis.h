#pragma once
// Shift-JIS (CP932) byte helpers. Script text stays in these bytes end to end.
#include <cstddef>
#include <string>
#include <string_view>

namespace talemill {

// A lead byte of a two-byte character.
inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length in bytes of the character starting at s[i] (1 or 2; 1 at the end of the text).
inline size_t SjisCharLen(std::string_view s, size_t i) {
  return (i + 1 < s.size() && IsSjisLead(static_cast<unsigned char>(s[i]))) ? 2 : 1;
}

// Cuts `s` to at most `maxBytes` bytes without splitting a two-byte character.
void TruncateSjis(std::string& s, size_t maxBytes);

// ASCII-only lower case; Shift-JIS trail bytes are left alone.
std::string AsciiLower(std::string_view s);

}  // namespace talemill
