// Glyphs: a new 24 px glyph (drawn at 72 px and reduced) against FreeType's own render of the
// same characters at 72 px, and a cached glyph drawn into the screen and the text layer.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>

#include "core/engine_state.h"
#include "text/glyph.h"
#include "text/text_draw.h"

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// Kana and kanji of an ordinary page: あ 国 語 物 の 空 夜 ア.
constexpr std::array<std::array<unsigned char, 2>, 8> kCharacters = {{
    {0x82, 0xA0}, {0x8D, 0x91}, {0x8C, 0xEA}, {0x95, 0xA8}, {0x82, 0xCC}, {0x8B, 0xF3}, {0x96, 0xE9}, {0x83, 0x41},
}};
constexpr std::array<char32_t, 8> kUnicode = {0x3042, 0x56FD, 0x8A9E, 0x7269, 0x306E, 0x7A7A, 0x591C, 0x30A2};

talemill::GlyphRequest Request(int face, size_t k) {
  talemill::GlyphRequest r;
  r.face = face;
  r.width = r.height = 24;
  r.bold = false;
  r.first = kCharacters[k][0];
  r.second = kCharacters[k][1];
  return r;
}

void BM_FreeTypeRender72(benchmark::State& state) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kFontFile, 0, &face) != 0) {
    state.SkipWithError("no font");
    return;
  }
  FT_Set_Pixel_Sizes(face, 72, 72);
  size_t k = 0;
  for (auto _ : state) {
    FT_Load_Char(face, kUnicode[k++ % kUnicode.size()], FT_LOAD_RENDER);
    benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeRender72);

void BM_GlyphUncached(benchmark::State& state) {
  talemill::EngineState st;
  const int face = talemill::FaceIdForFile(st, kFontFile);
  if (face < 0) {
    state.SkipWithError("no font");
    return;
  }
  talemill::GlyphCell cell;
  size_t k = 0;
  for (auto _ : state) {
    talemill::RasterizeCell(st, Request(face, k++ % kCharacters.size()), cell);
    benchmark::DoNotOptimize(cell.coverage.data());
  }
}
BENCHMARK(BM_GlyphUncached);

void BM_GlyphCached(benchmark::State& state) {
  talemill::EngineState st;
  const int face = talemill::FaceIdForFile(st, kFontFile);
  if (face < 0) {
    state.SkipWithError("no font");
    return;
  }
  talemill::Surface screen;
  talemill::ResizeSurface(screen, 640, 480, 24);
  talemill::FillSurface(screen, 0x336699);
  talemill::ResetTextLayer(st.text.layer, 640, 480);
  for (size_t k = 0; k < kCharacters.size(); ++k) talemill::CachedGlyph(st, Request(face, k));
  const talemill::ShadowStyle shadow{true, false, 0, 0};
  talemill::SetRampColour(st.text.glyphs.ramp, 0xFFFFFF);
  size_t k = 0;
  for (auto _ : state) {
    const size_t i = k++ % kCharacters.size();
    talemill::GlyphCell& cell = talemill::CachedGlyph(st, Request(face, i));
    talemill::BlendCell(cell, 21 + static_cast<int>(i) * 26, 16, st.text.glyphs.ramp, shadow, screen,
                          &st.text.layer);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}
BENCHMARK(BM_GlyphCached);

}  // namespace
