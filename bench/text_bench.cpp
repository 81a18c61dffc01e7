// Glyphs: a new 24 px glyph (drawn at 72 px and reduced) against FreeType's own render of the
// same characters at 72 px, and a cached glyph drawn into the screen and the text layer.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <memory>

#include "core/engine_state.h"
#include "paired.h"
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

// A new glyph: the cell of the next character rasterized.
struct UncachedGlyphWork {
  talemill::EngineState st;
  const int face = talemill::FaceIdForFile(st, kFontFile);
  talemill::GlyphCell cell;
  size_t k = 0;
  void Step() {
    talemill::RasterizeCell(st, Request(face, k++ % kCharacters.size()), cell);
    benchmark::DoNotOptimize(cell.coverage.data());
  }
};

// A cached glyph: the next character's cell found in the cache and drawn into the screen and
// the text layer.
struct CachedGlyphWork {
  talemill::EngineState st;
  const int face = talemill::FaceIdForFile(st, kFontFile);
  talemill::Surface screen;
  const talemill::ShadowStyle shadow{true, false, 0, 0};
  size_t k = 0;
  CachedGlyphWork() {
    talemill::ResizeSurface(screen, 640, 480, 24);
    talemill::FillSurface(screen, 0x336699);
    talemill::ResetTextLayer(st.text.layer, 640, 480);
    if (face < 0) return;
    for (size_t c = 0; c < kCharacters.size(); ++c) talemill::CachedGlyph(st, Request(face, c));
    talemill::SetRampColour(st.text.glyphs.ramp, 0xFFFFFF);
  }
  void Step() {
    const size_t i = k++ % kCharacters.size();
    talemill::GlyphCell& cell = talemill::CachedGlyph(st, Request(face, i));
    talemill::BlendCell(cell, 21 + static_cast<int>(i) * 26, 16, st.text.glyphs.ramp, shadow, screen,
                        &st.text.layer);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
};

void BM_GlyphUncached(benchmark::State& state) {
  auto work = std::make_unique<UncachedGlyphWork>();
  if (work->face < 0) return state.SkipWithError("no font");
  for (auto _ : state) work->Step();
}
BENCHMARK(BM_GlyphUncached);

void BM_GlyphCached(benchmark::State& state) {
  auto work = std::make_unique<CachedGlyphWork>();
  if (work->face < 0) return state.SkipWithError("no font");
  for (auto _ : state) work->Step();
}
BENCHMARK(BM_GlyphCached);

// The goal's measure: cached and new glyphs in turn, 64 of each a turn so that the clock reads
// weigh nothing beside the cached ones (see paired.h).
void BM_GlyphCachedVsUncached(benchmark::State& state) {
  auto cached = std::make_unique<CachedGlyphWork>();
  auto uncached = std::make_unique<UncachedGlyphWork>();
  if (cached->face < 0 || uncached->face < 0) return state.SkipWithError("no font");
  talemill::bench::RunPaired(state, [&] { cached->Step(); }, [&] { uncached->Step(); }, 64);
}
BENCHMARK(BM_GlyphCachedVsUncached)->UseManualTime();

}  // namespace
