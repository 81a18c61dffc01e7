// FreeType rendering of single glyphs as on/off sub-pixels.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/font_engine.h"

namespace talemill::platform {

namespace {

// Characters that turn a quarter clockwise in vertical text: brackets, dashes, tildes, ellipses.
constexpr std::array<char32_t, 36> kTurnedInVertical = {
    0x30FC, 0x2015, 0x2014, 0x2010, 0xFF0D, 0xFF5E, 0x301C, 0x2026, 0x2025, 0xFF08, 0xFF09, 0xFF3B,
    0xFF3D, 0xFF5B, 0xFF5D, 0x300C, 0x300D, 0x300E, 0x300F, 0x3010, 0x3011, 0x3008, 0x3009, 0x300A,
    0x300B, 0x3014, 0x3015, 0xFF1D, 0xFF1A, 0xFF1B, 0xFF1C, 0xFF1E, 0x2192, 0x2190, 0x2191, 0x2193,
};
// Small punctuation that sits in the upper right of a vertical cell.
constexpr std::array<char32_t, 4> kRaisedInVertical = {0x3001, 0x3002, 0xFF0C, 0xFF0E};

bool IsHalfWidth(char32_t c) { return c < 0x2000 || (c >= 0xFF61 && c <= 0xFF9F); }

template <size_t N>
bool Contains(const std::array<char32_t, N>& set, char32_t c) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

// Loads and renders the glyph at the given em; the slot's 8-bit bitmap on success.
const FT_Bitmap* RenderMono(OpenFace& f, char32_t ch, int emWidth, int emHeight) {
  if (f.emWidth != emWidth || f.emHeight != emHeight) {
    if (FT_Set_Pixel_Sizes(f.face, static_cast<FT_UInt>(emWidth), static_cast<FT_UInt>(emHeight)) != 0) {
      return nullptr;
    }
    f.emWidth = emWidth;
    f.emHeight = emHeight;
  }
  const FT_UInt index = FT_Get_Char_Index(f.face, ch);
  if (index == 0) return nullptr;
  constexpr FT_Int32 kFlags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
  if (FT_Load_Glyph(f.face, index, kFlags) != 0) return nullptr;
  // On/off sub-pixels come from the smooth rasteriser with half coverage as the threshold (see
  // BlitOnOff): at three times the cell size that is as sharp as the monochrome rasteriser and
  // faster than it.
  if (FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
  const FT_Bitmap& bm = f.face->glyph->bitmap;
  return bm.pixel_mode == FT_PIXEL_MODE_GRAY ? &bm : nullptr;
}

// Distance from the top of the cell to the base line: the font's ascent share of the em height.
int BaseLine(const OpenFace& f, int emHeight) {
  const long ascender = f.face->ascender, descender = f.face->descender;
  if (ascender - descender <= 0) return emHeight * 7 / 8;
  return static_cast<int>(emHeight * ascender / (ascender - descender));
}

typedef int8_t SignedBytes16 __attribute__((vector_size(16)));

// Sets the sub-pixels that the bitmap covers at least half to 255, its top-left corner at
// (left, top).
void BlitOnOff(const FT_Bitmap& bm, int left, int top, MonoTarget& target) {
  const int rows = static_cast<int>(bm.rows), width = static_cast<int>(bm.width);
  const int x0 = std::max(0, -left), x1 = std::min(width, target.width - left);
  if (x0 >= x1) return;
  const unsigned char* buffer = bm.buffer;
  const int pitch = bm.pitch, stride = target.stride, targetH = target.height;
  uint8_t* pixels = target.pixels;
  for (int r = std::max(0, -top); r < rows && top + r < targetH; ++r) {
    const uint8_t* src = buffer + static_cast<ptrdiff_t>(r) * pitch;
    uint8_t* dst = pixels + static_cast<ptrdiff_t>(top + r) * stride + left;
    int x = x0;
    for (; x + 16 <= x1; x += 16) {  // sixteen at a time: an arithmetic shift spreads the top bit
      SignedBytes16 v, d;
      std::memcpy(&v, src + x, sizeof v);
      std::memcpy(&d, dst + x, sizeof d);
      d |= v >> 7;
      std::memcpy(dst + x, &d, sizeof d);
    }
    for (; x < x1; ++x) dst[x] |= static_cast<uint8_t>(-(src[x] >> 7));
  }
}

int Advance(const OpenFace& f) { return static_cast<int>((f.face->glyph->advance.x + 32) >> 6); }

// A glyph turned a quarter clockwise: drawn across into the scratch buffer, then rotated so
// that its left-to-right run goes top to bottom.
int DrawTurned(FontEngine& fonts, OpenFace& f, char32_t ch, int emWidth, int emHeight, int penX, int penY,
               MonoTarget& target) {
  const FT_Bitmap* bm = RenderMono(f, ch, emHeight, emWidth);
  if (!bm) return 0;
  const int across = emHeight, down = emWidth;  // the scratch picture before turning
  fonts.scratch.assign(static_cast<size_t>(across) * down, 0);
  MonoTarget scratch{fonts.scratch.data(), across, down, across};
  BlitOnOff(*bm, f.face->glyph->bitmap_left, BaseLine(f, down) - f.face->glyph->bitmap_top, scratch);
  for (int sy = 0; sy < down; ++sy) {
    const int tx = penX + (down - 1 - sy);
    if (tx < 0 || tx >= target.width) continue;
    for (int sx = 0; sx < across; ++sx) {
      const int ty = penY + sx;
      if (ty >= 0 && ty < target.height && scratch.pixels[sy * across + sx]) {
        target.pixels[static_cast<ptrdiff_t>(ty) * target.stride + tx] = 255;
      }
    }
  }
  return Advance(f);
}

}  // namespace

FontEngine::~FontEngine() {
  for (OpenFace& f : faces) FT_Done_Face(f.face);
  if (library) FT_Done_FreeType(library);
  ReleaseFontConfig(*this);
}

std::shared_ptr<FontEngine> CreateFontEngine() {
  auto fonts = std::make_shared<FontEngine>();
  if (FT_Init_FreeType(&fonts->library) != 0) return nullptr;
  BuildCp932Table(*fonts);
  return fonts;
}

int OpenFontFile(FontEngine& fonts, const std::string& hostPath) {
  if (auto it = fonts.faceByPath.find(hostPath); it != fonts.faceByPath.end()) return it->second;
  FT_Face face = nullptr;
  int id = -1;
  if (!hostPath.empty() && FT_New_Face(fonts.library, hostPath.c_str(), 0, &face) == 0) {
    if (FT_IS_SCALABLE(face)) {
      id = static_cast<int>(fonts.faces.size());
      fonts.faces.push_back(OpenFace{hostPath, face});
    } else {
      FT_Done_Face(face);
    }
  }
  fonts.faceByPath[hostPath] = id;
  return id;
}

int DrawMonoGlyph(FontEngine& fonts, int face, char32_t ch, int emWidth, int emHeight, bool vertical, int penX,
                  int penY, MonoTarget& target) {
  if (face < 0 || face >= static_cast<int>(fonts.faces.size()) || emWidth <= 0 || emHeight <= 0) return 0;
  OpenFace& f = fonts.faces[static_cast<size_t>(face)];
  if (vertical && (IsHalfWidth(ch) || Contains(kTurnedInVertical, ch))) {
    return DrawTurned(fonts, f, ch, emWidth, emHeight, penX, penY, target);
  }
  const FT_Bitmap* bm = RenderMono(f, ch, emWidth, emHeight);
  if (!bm) return 0;
  int left = penX + f.face->glyph->bitmap_left;
  int top = penY + BaseLine(f, emHeight) - f.face->glyph->bitmap_top;
  if (vertical && Contains(kRaisedInVertical, ch)) {
    left += emWidth * 5 / 8;
    top -= emHeight * 5 / 8;
  }
  BlitOnOff(*bm, left, top, target);
  return vertical ? emHeight * Advance(f) / std::max(1, emWidth) : Advance(f);
}

}  // namespace talemill::platform
