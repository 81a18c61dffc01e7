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
};

struct CharTables {
  uint8_t cls[256];
  uint8_t lower[256];  // ASCII lower case; other bytes unchanged
};

inline constexpr CharTables kCharTables = [] {
  CharTables t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t k = 0;
    if (c == ' ' || c == '\t') k |= kCharBlank;
    if (c >= '0' && c <= '9') k |= kCharDigit | kCharName;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') k |= kCharNameStart | kCharName;
    t.cls[c] = k;
    t.lower[c] = static_cast<uint8_t>((c >= 'A' && c <= 'Z') ? c + 32 : c);
  }
  return t;
}();

inline uint8_t ClassOf(char c) { return kCharTables.cls[static_cast<uint8_t>(c)]; }

}  // namespace talemill
