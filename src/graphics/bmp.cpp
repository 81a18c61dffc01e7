/*
 * Turns the bytes of a BMP file into a Surface and a Surface back into such bytes. Decoding first
 * checks the header and all offsets against the file's length, then sizes the output, loads the
 * palette and converts the rows one by one: 24- and 8-bit rows are copied, smaller depths go
 * through ExpandIndices, and 16 and 32 bits through ConvertPacked with one Channel per colour.
 * Encoding needs no conversion, because a Surface already keeps its rows in file order. No state
 * is kept between calls.
 */
#include "graphics/bmp.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/byteorder.h"

namespace talemill {

namespace {

constexpr size_t kFileHeader = 14;
constexpr uint32_t kBiRgb = 0, kBiBitfields = 3;

const uint8_t* At(std::string_view f, size_t pos) { return reinterpret_cast<const uint8_t*>(f.data()) + pos; }
int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadLE32(p)); }

// One colour channel described by a bit mask, widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  explicit Channel(uint32_t m) : mask(m) {
    // A mask of 0 has no set bit, so the search for the lowest one below would never find an end.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  // The constructor measures only the lowest run of set bits, so a mask with a second run, such as
  // 0x5, leaves more after the shift than `bits` ones and fails here. Shifting 1u by 32 is
  // undefined, hence the separate case for a full mask.
  bool Contiguous() const { return mask == 0 || ((mask >> shift) == ((bits >= 32) ? ~0u : ((1u << bits) - 1))); }
  uint8_t Get(uint32_t px) const {
    if (!mask) return 0;
    uint32_t v = (px & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    // Repeat the bits to fill the byte, so full scale stays 255.
    uint32_t out = 0;
    int filled = 0;
    // With 5 bits and v = 16, two rounds give 16 << 5 | 16 = 528 with 10 bits filled, and 528 >> 2
    // = 132. Full scale 31 gives 1023 >> 2 = 255.
    for (; filled < 8; filled += bits) out = (out << bits) | v;
    return static_cast<uint8_t>(out >> (filled - 8));
  }
};

void ConvertPacked(const uint8_t* row, int width, int bpp, Channel* ch, uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const uint32_t px = bpp == 16 ? ReadLE16(row + x * 2) : ReadLE32(row + x * 4);
    // Pixels are stored blue, green, red, while `ch` is ordered red, green, blue, so the indices
    // run backwards.
    out[x * 3] = ch[2].Get(px);
    out[x * 3 + 1] = ch[1].Get(px);
    out[x * 3 + 2] = ch[0].Get(px);
  }
}

void ExpandIndices(const uint8_t* row, int width, int bpp, uint8_t* out) {
  const int perByte = 8 / bpp, mask = (1 << bpp) - 1;
  for (int x = 0; x < width; ++x) {
    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
    const int shift = 8 - bpp * (x % perByte + 1);
    out[x] = static_cast<uint8_t>((row[x / perByte] >> shift) & mask);
  }
}

}  // namespace

bool BmpDeclaredSize(std::string_view f, int& width, int& height) {
  if (f.size() < kFileHeader + 40 || f[0] != 'B' || f[1] != 'M') return false;
  const uint8_t* h = At(f, kFileHeader);
  // Widened to 64 bits because the lowest 32-bit value has no positive counterpart; its size is
  // then cut to INT32_MAX. The width is handed on as it stands, so it may be zero or negative.
  const int64_t rawHeight = ReadI32(h + 8);
  width = ReadI32(h + 4);
  height = static_cast<int>(std::min<int64_t>(rawHeight < 0 ? -rawHeight : rawHeight, INT32_MAX));
  return true;
}

bool DecodeBmp(std::string_view f, Surface& out) {
  if (f.size() < kFileHeader + 40 || f[0] != 'B' || f[1] != 'M') return false;
  const uint32_t pixelOffset = ReadLE32(At(f, 10));
  const uint8_t* h = At(f, kFileHeader);
  const uint32_t headerSize = ReadLE32(h);
  const int32_t width = ReadI32(h + 4), rawHeight = ReadI32(h + 8);
  const uint16_t planes = ReadLE16(h + 12), bpp = ReadLE16(h + 14);
  const uint32_t compression = ReadLE32(h + 16);
  const uint32_t coloursUsed = ReadLE32(h + 32);
  if (headerSize < 40 || headerSize > f.size() - kFileHeader || planes != 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // These limits also make the negation of rawHeight below free of overflow.
  if (width <= 0 || width > kMaxPictureSide || rawHeight == 0 || rawHeight < -kMaxPictureSide ||
      rawHeight > kMaxPictureSide) {
    return false;
  }
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;

  // Colour masks: in the larger headers, or just after a 40-byte header.
  size_t tableStart = kFileHeader + headerSize;
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (compression == kBiBitfields && (bpp == 16 || bpp == 32)) {
    const size_t maskPos = headerSize >= 52 ? kFileHeader + 40 : tableStart;
    if (maskPos + 12 > f.size()) return false;
    for (int i = 0; i < 3; ++i) masks[i] = ReadLE32(At(f, maskPos + 4 * i));
    // Moves the table start past the three masks, so a pixel offset pointing into them is refused
    // below.
    if (headerSize < 52) tableStart += 12;
  } else if (compression != kBiRgb) {
    // Compressed pixels are not read: the picture is black at its stated size, which the
    // file's bytes must still be able to hold.
    if (!PlausibleCompressedSize(width, height, f.size())) return false;
    ResizeSurface(out, width, height, bpp <= 8 ? 8 : 24);
    return true;
  }

  const uint32_t maxColours = bpp <= 8 ? (1u << bpp) : 0;
  if (bpp <= 8 && coloursUsed > maxColours) return false;
  // A count of 0 stands for the full table: at 4 bits that is 16 entries, or 64 bytes.
  const uint32_t paletteCount = bpp <= 8 ? (coloursUsed ? coloursUsed : maxColours) : 0;
  const size_t paletteEnd = tableStart + static_cast<size_t>(paletteCount) * 4;
  const size_t fileStride = static_cast<size_t>(StrideFor(width, bpp));
  // pixelOffset is compared with the file size before the subtraction, which is unsigned and would
  // otherwise wrap to a huge number.
  if (paletteEnd > f.size() || pixelOffset < paletteEnd || pixelOffset > f.size() ||
      fileStride * static_cast<size_t>(height) > f.size() - pixelOffset) {
    return false;
  }

  ResizeSurface(out, width, height, bpp <= 8 ? 8 : 24);
  // A file may list fewer colours than its indices can reach; entries it leaves out stay black.
  out.palette.fill(0);
  for (uint32_t i = 0; i < paletteCount; ++i) out.palette[i] = ReadLE32(At(f, tableStart + i * 4)) & 0xFFFFFF;

  Channel channels[3] = {Channel(masks[0]), Channel(masks[1]), Channel(masks[2])};
  for (const Channel& c : channels) {
    // The output has already been resized here, so a false return does not mean `out` is
    // untouched.
    if (!c.Contiguous()) return false;
  }
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    const uint8_t* src = At(f, pixelOffset + fileRow * fileStride);
    const int y = topDown ? fileRow : height - 1 - fileRow;  // counted from the top
    uint8_t* dst = out.Row(y);
    if (bpp == 24 || bpp == 8) {
      std::memcpy(dst, src, static_cast<size_t>(width) * (bpp / 8));
    } else if (bpp < 8) {
      ExpandIndices(src, width, bpp, dst);
    } else {
      ConvertPacked(src, width, bpp, channels, dst);
    }
  }
  return true;
}

std::string EncodeBmp(const Surface& s) {
  if (s.Empty() || (s.bitsPerPixel != 24 && s.bitsPerPixel != 8)) return {};
  const uint32_t paletteBytes = s.bitsPerPixel == 8 ? 256 * 4 : 0;
  const uint32_t pixelBytes = static_cast<uint32_t>(s.stride) * static_cast<uint32_t>(s.height);
  std::string out = "BM";
  // A 2 x 2 picture at 24 bits has a stride of 8, so 16 pixel bytes and 70 in all; an 8-bit one
  // has its pixels start at 54 + 1024 = 1078.
  out.reserve(54 + paletteBytes + pixelBytes);
  AppendLE32(out, 54 + paletteBytes + pixelBytes);
  AppendLE32(out, 0);
  AppendLE32(out, 54 + paletteBytes);
  AppendLE32(out, 40);
  AppendLE32(out, static_cast<uint32_t>(s.width));
  // A positive height declares the rows bottom-up, which is how they are appended at the end.
  AppendLE32(out, static_cast<uint32_t>(s.height));
  out.push_back(1), out.push_back(0);  // planes
  out.push_back(static_cast<char>(s.bitsPerPixel)), out.push_back(0);
  for (int field = 0; field < 4; ++field) AppendLE32(out, 0);  // compression, image size, resolution
  AppendLE32(out, s.bitsPerPixel == 8 ? 256 : 0);                // colours used
  AppendLE32(out, 0);                                             // colours important
  if (paletteBytes) {
    for (uint32_t c : s.palette) AppendLE32(out, c & 0xFFFFFF);
  }
  out.append(reinterpret_cast<const char*>(s.pixels.data()), pixelBytes);
  return out;
}

}  // namespace talemill
