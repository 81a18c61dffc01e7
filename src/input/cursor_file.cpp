/*
 * Turns the bytes of a pointer picture into RGBA rows, top row first, with a hot spot. Data that
 * starts with "BM" is decoded as a plain bitmap; anything else is taken for an icon or cursor
 * directory, from which one image is picked and its bitmap decoded. DecodeDib works out where the
 * palette, colour rows and mask rows lie and checks their end against the data before a pixel is
 * read. The pixel readers of DibImage rely on that check and make none of their own.
 */
#include "input/cursor_file.h"

#include <algorithm>
#include <cstdint>

#include "core/byteorder.h"
#include "graphics/bmp.h"

namespace talemill {

namespace {

constexpr size_t kDirHeader = 6, kDirEntry = 16, kInfoHeader = 40;

// Neither reader checks bounds, so callers must compare the size first; DecodeDib reads up to byte
// 36 of a header known to have 40.
uint32_t U32(std::string_view f, size_t at) { return ReadLE32(reinterpret_cast<const uint8_t*>(f.data() + at)); }
uint16_t U16(std::string_view f, size_t at) { return ReadLE16(reinterpret_cast<const uint8_t*>(f.data() + at)); }

// Rows are padded to four bytes: 33 pixels at 1 bit take 8 bytes, 10 pixels at 24 bits take 32.
size_t RowBytes(int width, int bits) { return static_cast<size_t>((width * bits + 31) / 32) * 4; }

// A colour of the XOR image at (x, row) as RGB, and whether its own alpha byte is kept.
struct DibImage {
  std::string_view bytes;
  int width = 0, height = 0, bits = 0;
  // Offsets from the start of `bytes`, which is the single image and not the whole file.
  size_t palette = 0, xorRows = 0, andRows = 0;
  int colours = 0;

  // `row` counts stored rows, so 0 is the bottom of the picture. The result is 0xAARRGGBB, opaque
  // except at 32 bits, where the stored alpha is kept.
  uint32_t Colour(int x, int row) const {
    const size_t at = xorRows + static_cast<size_t>(row) * RowBytes(width, bits);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    int index = 0;
    switch (bits) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      case 1: index = (p[x / 8] >> (7 - x % 8)) & 1; break;
      case 4: index = (p[x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
      case 8: index = p[x]; break;
      case 24: return 0xFF000000u | p[3 * x + 2] << 16 | p[3 * x + 1] << 8 | p[3 * x];
      default: return static_cast<uint32_t>(p[4 * x + 3]) << 24 | p[4 * x + 2] << 16 | p[4 * x + 1] << 8 | p[4 * x];
    }
    // An index past the palette gives opaque black; reading on would take pixel data for a colour.
    if (index >= colours) return 0xFF000000u;
    const auto* c = reinterpret_cast<const uint8_t*>(bytes.data() + palette + 4 * static_cast<size_t>(index));
    return 0xFF000000u | c[2] << 16 | c[1] << 8 | c[0];
  }

  // A set bit means the pixel is clear.
  bool Masked(int x, int row) const {
    const size_t at = andRows + static_cast<size_t>(row) * RowBytes(width, 1);
    return (static_cast<uint8_t>(bytes[at + static_cast<size_t>(x / 8)]) >> (7 - x % 8)) & 1;
  }
};

bool DecodeDib(std::string_view image, int hotX, int hotY, platform::PointerImage& out) {
  // The header may state a larger size than 40, and that stated size is where the palette begins.
  if (image.size() < kInfoHeader || U32(image, 0) < kInfoHeader) return false;
  DibImage d;
  d.bytes = image;
  const auto width = static_cast<int32_t>(U32(image, 4)), doubled = static_cast<int32_t>(U32(image, 8));
  const uint16_t planes = U16(image, 12), bits = U16(image, 14);
  const uint32_t compression = U32(image, 16), used = U32(image, 32);
  if (planes != 1 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // The height counts the colour image and the mask together.
  if (width <= 0 || width > kMaxPointerSide || doubled <= 0 || doubled % 2 != 0 || doubled / 2 > kMaxPointerSide) {
    return false;
  }
  d.width = width, d.height = doubled / 2, d.bits = bits;
  // A count of zero, or one too large for the depth, means a full palette: at 8 bits, 0 gives 256
  // while 16 stays 16.
  d.colours = bits <= 8 ? static_cast<int>(used == 0 || used > (1u << bits) ? 1u << bits : used) : 0;
  d.palette = U32(image, 0);
  if (d.palette > image.size()) return false;
  d.xorRows = d.palette + 4 * static_cast<size_t>(d.colours);
  d.andRows = d.xorRows + RowBytes(d.width, bits) * static_cast<size_t>(d.height);
  const size_t end = d.andRows + RowBytes(d.width, 1) * static_cast<size_t>(d.height);
  // For 32 by 32 pixels at 32 bits with a 40-byte header: 40 + 4096 colour bytes + 128 mask bytes,
  // so 4264 are needed. The mask must be present even if alpha makes it unused.
  if (end > image.size()) return false;
  // A 32-bit image with an alpha channel uses it; otherwise the mask says what is clear.
  bool hasAlpha = false;
  if (bits == 32) {
    for (int row = 0; row < d.height && !hasAlpha; ++row) {
      for (int x = 0; x < d.width; ++x) {
        if (d.Colour(x, row) >> 24) {
          hasAlpha = true;
          break;
        }
      }
    }
  }
  out.width = d.width, out.height = d.height;
  // A hot spot outside the picture is pulled to its edge: 40 on a width of 32 becomes 31.
  out.hotX = std::min(std::max(hotX, 0), d.width - 1);
  out.hotY = std::min(std::max(hotY, 0), d.height - 1);
  out.rgba.assign(static_cast<size_t>(d.width) * d.height * 4, 0);
  for (int y = 0; y < d.height; ++y) {
    const int row = d.height - 1 - y;  // rows are stored bottom-up
    for (int x = 0; x < d.width; ++x) {
      uint32_t c = d.Colour(x, row);
      // Without real alpha the top byte may be 0, so it is forced to opaque for unmasked pixels.
      if (!hasAlpha) c = d.Masked(x, row) ? 0 : (c | 0xFF000000u);
      uint8_t* p = &out.rgba[(static_cast<size_t>(y) * d.width + x) * 4];
      p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
      p[3] = static_cast<uint8_t>(c >> 24);
    }
  }
  return true;
}

// The directory's largest image at most kMaxPointerSide wide.
bool DecodeDirectory(std::string_view file, platform::PointerImage& out) {
  if (file.size() < kDirHeader) return false;
  const uint16_t type = U16(file, 2), count = U16(file, 4);
  if (U16(file, 0) != 0 || (type != 1 && type != 2) || count == 0) return false;
  if (file.size() < kDirHeader + kDirEntry * count) return false;
  int best = -1, bestSide = -1;
  for (int k = 0; k < count; ++k) {
    const size_t e = kDirHeader + kDirEntry * static_cast<size_t>(k);
    // The width is a single byte, in which 0 stands for 256.
    const int side = static_cast<uint8_t>(file[e]) == 0 ? 256 : static_cast<uint8_t>(file[e]);
    // Widths alone are compared, and the first of equals wins: 16, 32, 32 picks the second entry.
    if (side > bestSide) best = k, bestSide = side;
  }
  const size_t e = kDirHeader + kDirEntry * static_cast<size_t>(best);
  const uint32_t bytes = U32(file, e + 8), offset = U32(file, e + 12);
  // The offset is checked first, so the subtraction can't wrap, as a sum of the two could.
  if (offset > file.size() || bytes > file.size() - offset) return false;
  // Cursors keep their hot spot where icons keep planes and depth.
  const int hotX = type == 2 ? U16(file, e + 4) : 0, hotY = type == 2 ? U16(file, e + 6) : 0;
  return DecodeDib(file.substr(offset, bytes), hotX, hotY, out);
}

// A BMP picture: its top-left pixel's colour is the clear one.
bool DecodePlainBmp(std::string_view file, platform::PointerImage& out) {
  Surface s;
  if (!DecodeBmp(file, s) || s.width > kMaxPointerSide || s.height > kMaxPointerSide) return false;
  auto rgbAt = [&s](int x, int y) -> uint32_t {
    const uint8_t* row = s.Row(y);
    if (s.bitsPerPixel == 8) return s.palette[row[x]] & 0xFFFFFF;
    return static_cast<uint32_t>(row[3 * x + 2]) << 16 | row[3 * x + 1] << 8 | row[3 * x];
  };
  // Each pixel of this colour becomes clear, also those inside the picture.
  const uint32_t key = rgbAt(0, 0);
  out.width = s.width, out.height = s.height, out.hotX = 0, out.hotY = 0;
  out.rgba.assign(static_cast<size_t>(s.width) * s.height * 4, 0);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint32_t c = rgbAt(x, y);
      uint8_t* p = &out.rgba[(static_cast<size_t>(y) * s.width + x) * 4];
      p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
      p[3] = c == key ? 0 : 255;
    }
  }
  return true;
}

}  // namespace

// On failure the caller gets an empty picture, not its previous one.
bool DecodeCursorFile(std::string_view file, platform::PointerImage& out) {
  out = platform::PointerImage{};
  const bool ok = file.substr(0, 2) == "BM" ? DecodePlainBmp(file, out) : DecodeDirectory(file, out);
  if (!ok) out = platform::PointerImage{};
  return ok;
}

}  // namespace talemill
