#pragma once
// Pointer pictures from the game's files: Windows cursor (.cur) and icon (.ico) files with
// their device-independent bitmaps (1, 4, 8, 24 and 32 bits, with the AND mask), and plain BMP
// files, whose top-left pixel's colour is transparent. PNG-compressed icon images and animated
// cursors are refused. Every size and offset is checked against the file.
#include <string_view>

#include "platform/platform.h"

namespace talemill {

// The largest side a pointer picture may have.
constexpr int kMaxPointerSide = 256;

bool DecodeCursorFile(std::string_view file, platform::PointerImage& out);

}  // namespace talemill
