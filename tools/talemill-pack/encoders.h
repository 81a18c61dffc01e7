#pragma once
// Encoders for the two entry codecs, the archive writer and the 24-bit BMP reader that the pack
// tool uses. The engine itself only decodes; these live with the tool.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talemill::pack {

// An LZSS stream that expands back to `data` (greedy longest match in the 256-byte ring).
std::string EncodeLzss(std::string_view data);

// Pixels as the engine keeps them: 24-bit BGR rows, top row first, `stride` bytes apart.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;  // width * 3 bytes per row, no padding, top row first
};
// An SPB stream of the picture (width and height 1 ... 65535).
std::string EncodeSpb(const Picture& pic);
// A 24-bit uncompressed BMP file's pixels; false for any other kind of BMP.
bool ReadBmp24(std::string_view file, Picture& out);
// A 24-bit BMP file of the picture (bottom-up, rows padded to 4).
std::string WriteBmp24(const Picture& pic);

// One entry for the archive writer: the name as stored, the type and the bytes as stored.
struct PackedEntry {
  std::string name;
  uint8_t type = 0;
  std::string stored;
  uint32_t expandedSize = 0;
};
// A whole archive with `shift` leading zero bytes.
std::string WriteTma(const std::vector<PackedEntry>& entries, int shift = 0);

}  // namespace talemill::pack
