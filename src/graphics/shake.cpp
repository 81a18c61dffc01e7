// Shaking and the white-out: they move or brighten the shown picture on the window without
// composing anything. The shifted frames are built in the work surface, which the window
// shows for the length of the effect.
#include <algorithm>

#include "core/engine_state.h"
#include "core/script_math.h"
#include "graphics/blend.h"
#include "graphics/effect_steps.h"
#include "graphics/effects.h"
#include "platform/platform.h"

namespace talemill {

namespace {

// The shaking's own pseudo-random numbers 0 ... 6 (a fixed sequence, so runs repeat).
int NextShake(GraphicsState& g) {
  g.quakeSeed = g.quakeSeed * 1103515245u + 12345u;
  return static_cast<int>((g.quakeSeed >> 16) % 7);
}

void ShowOnWindow(EngineState& st, const Surface& s) {
  if (!st.platform) return;
  st.platform->SetScreenSurface(&s);
  st.platform->Present();
}

// The screen picture moved by (dx, dy) with black where it no longer covers the window.
void ShowShifted(EngineState& st, int dx, int dy) {
  GraphicsState& g = st.graphics;
  Surface& out = g.work.surface;
  const Surface& screen = g.screen.surface;
  FillSurface(out, 0);
  for (int y = 0; y < out.height; ++y) {
    const int sy = y - dy;
    if (sy < 0 || sy >= screen.height) continue;
    const int x0 = std::max(0, dx), x1 = std::min(out.width, screen.width + dx);
    if (x0 >= x1) continue;
    std::copy_n(screen.Row(sy) + (x0 - dx) * 3, (x1 - x0) * 3, out.Row(y) + x0 * 3);
  }
  ShowOnWindow(st, out);
}

void Hold(EngineState& st, int64_t ms) {
  const int64_t start = EffectNow(st);
  EffectPump(st);
  FinishStep(st, start, ms);
}

void Restore(EngineState& st) { ShowOnWindow(st, st.graphics.screen.surface); }

}  // namespace

void Quake(EngineState& st, int amplitude, int duration) {
  GraphicsState& g = st.graphics;
  if (!g.surfacesReady || duration <= 0) return;
  for (int shake = 0; shake < duration / 100; ++shake) {
    const int dx = ClampCoordinate(int64_t{amplitude} * (NextShake(g) - 3));
    const int dy = ClampCoordinate(int64_t{amplitude} * (NextShake(g) - 3));
    ShowShifted(st, dx, dy);
    Hold(st, 100);
  }
  Restore(st);
}

void QuakeSwing(EngineState& st, bool horizontal, int swings, int duration) {
  GraphicsState& g = st.graphics;
  if (!g.surfacesReady || swings <= 0 || duration <= 0) return;  // nothing to swing: done at once
  static constexpr int kPhases[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, -1, -2, -3, -4, -3, -2, -1};
  const int unit = horizontal ? 4 : 3;
  const int64_t holdMs = duration / (16 * static_cast<int64_t>(swings));
  const int64_t start = EffectNow(st);
  for (int k = swings; k >= 1; --k) {
    // With more swings than the duration has room for, the offsets get no time of their own:
    // the swinging then ends once the duration has passed.
    if (holdMs == 0 && EffectNow(st) - start >= duration) break;
    for (int phase : kPhases) {
      const int offset = ClampCoordinate(int64_t{phase} * unit * k);
      ShowShifted(st, horizontal ? offset : 0, horizontal ? 0 : offset);
      Hold(st, holdMs);
    }
  }
  Restore(st);
}

void FlushOut(EngineState& st, int duration) {
  GraphicsState& g = st.graphics;
  if (!g.surfacesReady) return;
  const int w = st.ScreenWidth, h = st.ScreenHeight;
  Surface& work = g.work.surface;
  const Surface& screen = g.screen.surface;
  Surface& comp = g.composition.surface;
  for (int i = 4; i <= 31 && duration > 0; ++i) {
    const int64_t start = EffectNow(st);
    const int cw = std::max(3 * w / i, 1), ch = std::max(3 * h / i, 1);
    const int cx = (w - cw) / 2, cy = (h - ch) / 2;
    const unsigned raise = 8u * static_cast<unsigned>(i);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = screen.Row(cy + y * ch / h);
      uint8_t* out = work.Row(y);
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = src + (cx + x * cw / w) * 3;
        for (int c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<uint8_t>(std::min(255u, p[c] + raise));
      }
      BlendBytes(comp.Row(y), out, comp.Row(y), w * 3, 64);
    }
    ShowOnWindow(st, comp);
    EffectPump(st);
    FinishStep(st, start, duration / 27);
  }
  for (Sprite* s : {&g.screen, &g.composition, &g.background}) {
    FillSurface(s->surface, 0xFFFFFF);
    s->tag.clear();
  }
  Restore(st);
}

}  // namespace talemill
