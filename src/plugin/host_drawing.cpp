// Host functions that draw for plug-ins: sprites, the background and plain fills onto the
// screen and composition pictures. Sprite numbers are checked, cells and strengths clamped,
// positions kept within the coordinate range, and every write is cut to the picture it lands
// on. Nothing here marks the dirty region or shows anything, except drawing on the window.
#include <algorithm>
#include <cstring>

#include "core/engine_state.h"
#include "core/script_math.h"
#include "graphics/blend.h"
#include "graphics/compose.h"
#include "graphics/transform_draw.h"
#include "platform/platform.h"
#include "plugin/host_api_internal.h"

namespace talemill {

namespace {

// Copies the whole of `from` (24-bit, or 8-bit through its palette) onto `to` at (0, 0),
// without transparency, cut to `to`.
bool CopyPictureAtOrigin(const Surface& from, Surface& to) {
  if (from.Empty() || to.Empty() || to.bitsPerPixel != 24) return false;
  if (from.bitsPerPixel != 24 && from.bitsPerPixel != 8) return false;
  const int w = std::min(from.width, to.width), h = std::min(from.height, to.height);
  for (int y = 0; y < h; ++y) {
    uint8_t* d = to.Row(y);
    const uint8_t* s = from.Row(y);
    if (from.bitsPerPixel == 24) {
      std::memcpy(d, s, static_cast<size_t>(w) * 3);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const uint32_t rgb = from.palette[s[x]];
      d[x * 3] = rgb & 0xFF, d[x * 3 + 1] = (rgb >> 8) & 0xFF, d[x * 3 + 2] = (rgb >> 16) & 0xFF;
    }
  }
  return true;
}

// After drawing on the window context, the window shows the screen picture.
int ShownIfWindow(EngineState& st, bool window, bool drawn) {
  if (drawn && window && st.platform) st.platform->Present();
  return drawn ? 1 : 0;
}

// DrawSP's clamps: a cell within the sprite's cells, a strength within 0 ... 255. Both stay set.
void SetCellAndAlpha(Sprite& s, int cell, int alpha) {
  s.cell = std::clamp(cell, 0, std::max(s.cellCount, 1) - 1);
  s.alpha = std::clamp(alpha, 0, 255);
}

Placement2 PlacementOf(int centreX, int centreY, int scaleX, int scaleY, int rotation) {
  return Placement2{ClampCoordinate(centreX), ClampCoordinate(centreY), ClampCoordinate(scaleX),
                    ClampCoordinate(scaleY), rotation % 360};
}

// A sprite a plug-in may draw: a valid number and a picture.
Sprite* DrawableSprite(EngineState& st, int n) {
  Sprite* s = PluginSprite(st, n);
  return s && s->HasSurface() && s->cellCount >= 1 ? s : nullptr;
}

int GetSpriteData(const TalemillHost* host, int sprite, int* cellWidth, int* height, int* cellCount) {
  EngineState* st = EngineOf(host);
  const Sprite* s = st ? PluginSprite(*st, sprite) : nullptr;
  const bool picture = s && s->HasSurface();
  if (cellWidth) *cellWidth = picture ? s->VisibleWidth() : 0;
  if (height) *height = picture ? s->Height() : 0;
  const int count = s ? s->cellCount : 0;
  if (cellCount) *cellCount = count;
  return count;
}

int BltSpriteTo(const TalemillHost* host, void* context, int sprite) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  bool window = false;
  Surface* to = ContextSurface(*st, context, window);
  const Sprite* s = PluginSprite(*st, sprite);
  if (!to || !s) return 0;
  return ShownIfWindow(*st, window, CopyPictureAtOrigin(s->surface, *to));
}

int BltBGTo(const TalemillHost* host, void* context) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  bool window = false;
  Surface* to = ContextSurface(*st, context, window);
  if (!to) return 0;
  return ShownIfWindow(*st, window, CopyPictureAtOrigin(st->graphics.background.surface, *to));
}

int DrawBG(const TalemillHost* host) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  CopyRect(st->graphics.background.surface, st->graphics.screen.surface, WholeScreen(*st));
  return 1;
}

int DrawBG2(const TalemillHost* host, int centreX, int centreY, int scaleX, int scaleY, int rotation) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  Sprite& bg = st->graphics.background;
  bg.transMode = TransMode::Copy;
  bg.alpha = 255;
  bg.cell = 0;
  bg.cellCount = 1;
  if (!bg.HasSurface()) return 0;
  DrawSprite2(bg, st->graphics.screen.surface, nullptr, PlacementOf(centreX, centreY, scaleX, scaleY, rotation), 255,
              false);
  return 1;
}

int DrawSP(const TalemillHost* host, int sprite, int cell, int alpha, int x, int y) {
  EngineState* st = EngineOf(host);
  Sprite* s = st ? DrawableSprite(*st, sprite) : nullptr;
  if (!s) return 0;
  SetCellAndAlpha(*s, cell, alpha);
  DrawSprite(*st, *s, st->graphics.screen.surface, nullptr, ClampCoordinate(x), ClampCoordinate(y));
  return 1;
}

int DrawSP2(const TalemillHost* host, int sprite, int cell, int alpha, int centreX, int centreY, int scaleX,
            int scaleY, int rotation) {
  EngineState* st = EngineOf(host);
  Sprite* s = st ? DrawableSprite(*st, sprite) : nullptr;
  if (!s) return 0;
  SetCellAndAlpha(*s, cell, alpha);
  DrawSprite2(*s, st->graphics.screen.surface, nullptr, PlacementOf(centreX, centreY, scaleX, scaleY, rotation),
              s->alpha, false);
  return 1;
}

// The cell and the strength are clamped here as for DrawSP: unclamped, a strength above 255 or
// below -1 would reach the blending arithmetic.
int RenderSprite(const TalemillHost* host, int sprite, int cell, int x, int y, int alpha) {
  EngineState* st = EngineOf(host);
  Sprite* s = st ? DrawableSprite(*st, sprite) : nullptr;
  if (!s) return 0;
  SetCellAndAlpha(*s, cell, alpha);
  const int left = ClampCoordinate(x), top = ClampCoordinate(y);
  const Rect clip{left, top, SaturateInt(int64_t{left} + s->VisibleWidth() - 1), SaturateInt(int64_t{top} + s->Height() - 1)};
  DrawSprite(*st, *s, st->graphics.composition.surface, &clip, left, top);
  return 1;
}

int DrawClear(const TalemillHost* host) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  FillSurface(st->graphics.screen.surface, 0x000000);
  st->graphics.screen.tag.clear();
  return 1;
}

int DrawFill(const TalemillHost* host, int red, int green, int blue) {
  EngineState* st = EngineOf(host);
  if (!st) return 0;
  const uint32_t rgb = (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
                       static_cast<uint32_t>(blue & 0xFF);
  FillSurface(st->graphics.screen.surface, rgb);
  st->graphics.screen.tag.clear();
  return 1;
}

}  // namespace

void FillDrawingFunctions(TalemillHost& h) {
  h.GetSpriteData = GetSpriteData;
  h.BltSpriteTo = BltSpriteTo;
  h.BltBGTo = BltBGTo;
  h.DrawBG = DrawBG;
  h.DrawBG2 = DrawBG2;
  h.DrawSP = DrawSP;
  h.DrawSP2 = DrawSP2;
  h.RenderSprite = RenderSprite;
  h.DrawClear = DrawClear;
  h.DrawFill = DrawFill;
}

}  // namespace talemill
