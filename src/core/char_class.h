#pragma once
// Byte classes of script text, looked up in one table instead of chains of compares (the
// readers test every byte they pass).
#include <cstdint>

namespace talemill {

enum CharClass : uint8_t {
  kCharBlank = 1,      // space, tab
  kCharDigit = 2,      // 0-9
  kCharNameStart = 4,  // a-z, A-Z, _
  kCharName = 8,       // a name byte after the first: letters, '_', digits
  kCharSeparator = 16, // passed over between statements: space, tab, newline, ':', '~'
};

struct CharTables {
  uint8_t cls[256];
  uint8_t lower[256];  // ASCII lower case; other bytes unchanged
  uint8_t nameLower[256];  // a name byte (kCharName) in lower case; 0 for any other byte
};

inline constexpr CharTables kCharTables = [] {
  CharTables t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t k = 0;
    if (c == ' ' || c == '\t') k |= kCharBlank;
    if (c >= '0' && c <= '9') k |= kCharDigit | kCharName;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') k |= kCharNameStart | kCharName;
    if (c == ' ' || c == '\t' || c == '\n' || c == ':' || c == '~') k |= kCharSeparator;
    t.cls[c] = k;
    t.lower[c] = static_cast<uint8_t>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    t.nameLower[c] = (k & kCharName) ? t.lower[c] : 0;
  }
  return t;
}();

inline uint8_t ClassOf(char c) { return kCharTables.cls[static_cast<uint8_t>(c)]; }

}  // namespace talemill
