#include "graphics/jpeg.h"

#include <turbojpeg.h>

#include <vector>

#include "graphics/blend.h"
#include "graphics/bmp.h"

namespace talemill {

namespace {

// Owns one decompressor for the length of a call.
struct Decompressor {
  tjhandle handle = tjInitDecompress();
  ~Decompressor() {
    if (handle) tjDestroy(handle);
  }
};

// Writers that mark their CMYK files with an APP14 "Adobe" segment store the inks inverted.
bool HasAdobeMarker(std::string_view f) {
  for (size_t i = 2; i + 11 < f.size() && static_cast<uint8_t>(f[i]) == 0xFF;) {
    const uint8_t marker = static_cast<uint8_t>(f[i + 1]);
    const size_t len = (static_cast<uint8_t>(f[i + 2]) << 8) | static_cast<uint8_t>(f[i + 3]);
    if (marker == 0xEE && f.substr(i + 4, 5) == "Adobe") return true;
    if (marker == 0xDA || len < 2) break;  // the picture data starts: no more segments
    i += 2 + len;
  }
  return false;
}

bool DecodeCmyk(tjhandle h, std::string_view f, int w, int ht, Surface& out) {
  std::vector<uint8_t> cmyk(static_cast<size_t>(w) * ht * 4);
  if (tjDecompress2(h, reinterpret_cast<const unsigned char*>(f.data()), static_cast<unsigned long>(f.size()),
                    cmyk.data(), w, w * 4, ht, TJPF_CMYK, 0) != 0 &&
      tjGetErrorCode(h) != TJERR_WARNING) {
    return false;
  }
  const bool inverted = HasAdobeMarker(f);
  ResizeSurface(out, w, ht, 24);
  for (int y = 0; y < ht; ++y) {
    const uint8_t* s = cmyk.data() + static_cast<size_t>(y) * w * 4;
    uint8_t* d = out.Row(y);
    for (int x = 0; x < w; ++x, s += 4, d += 3) {
      // Ink c over white leaves 255 - c of the light; the key ink k darkens all three.
      const unsigned k = inverted ? s[3] : 255u - s[3];
      for (int ch = 0; ch < 3; ++ch) {
        const unsigned ink = inverted ? s[ch] : 255u - s[ch];
        d[2 - ch] = Mul(ink, k);  // c -> red, m -> green, y -> blue
      }
    }
  }
  return true;
}

}  // namespace

bool JpegDeclaredSize(std::string_view f, int& width, int& height) {
  Decompressor d;
  int subsampling = 0, colourspace = 0;
  return d.handle && !f.empty() &&
         tjDecompressHeader3(d.handle, reinterpret_cast<const unsigned char*>(f.data()),
                             static_cast<unsigned long>(f.size()), &width, &height, &subsampling, &colourspace) == 0;
}

bool DecodeJpeg(std::string_view f, Surface& out) {
  Decompressor d;
  if (!d.handle || f.empty()) return false;
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(f.data());
  if (tjDecompressHeader3(d.handle, data, static_cast<unsigned long>(f.size()), &w, &h, &subsampling, &colourspace) !=
      0) {
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  if (!PlausibleCompressedSize(w, h, f.size())) return false;
  if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) return DecodeCmyk(d.handle, f, w, h, out);
  ResizeSurface(out, w, h, 24);
  if (tjDecompress2(d.handle, data, static_cast<unsigned long>(f.size()), out.pixels.data(), w, out.stride, h, TJPF_BGR,
                    TJFLAG_BOTTOMUP) == 0) {
    return true;
  }
  // A damaged tail only warns; what was decoded stays (the rest is black).
  return tjGetErrorCode(d.handle) == TJERR_WARNING;
}

}  // namespace talemill
