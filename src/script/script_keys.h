#pragma once
// The one-byte keys of the scrambled script files: each byte of the file is the script byte
// exclusive-or the key. This only keeps casual readers out of a released game; it is no
// protection. Tools that write these files use the same values (docs/script-files.md).
#include <cstdint>

namespace talemill {

constexpr uint8_t kScrambleKeyDat = 0x5A;  // tmscript.dat
constexpr uint8_t kScrambleKeyZat = 0x77;  // tmscript.zat

}  // namespace talemill

namespace talemill {

// The engine's scrambled data files (the file and label logs, and CSV files opened in the "rc"
// and "wc" modes) combine each byte with this key.
constexpr uint8_t kScrambleKeyData = 0x3C;

}  // namespace talemill
