// The cross-fade and the two mask wipes, and the pacing helpers every effect uses.
#include <algorithm>
#include <vector>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "graphics/blend.h"
#include "graphics/effect_steps.h"
#include "graphics/loader.h"
#include "platform/platform.h"

namespace talemill {

int64_t EffectNow(EngineState& st) { return st.platform ? static_cast<int64_t>(st.platform->NowMs()) : 0; }

void EffectSleep(EngineState& st, int64_t ms) {
  if (st.platform && ms > 0) st.platform->SleepMs(static_cast<int>(std::min<int64_t>(ms, 1 << 30)));
}

void EffectPump(EngineState& st) { PumpOneMessage(st, PumpVariant::C); }

void PresentRect(EngineState& st, const Rect* r) {
  if (!st.platform) return;
  if (!r) {
    st.platform->Present();
    return;
  }
  st.platform->Present(r->left, r->top, r->right - r->left + 1, r->bottom - r->top + 1);
}

void FinishStep(EngineState& st, int64_t start, int64_t stepMs) {
  const int64_t left = stepMs - (EffectNow(st) - start);
  EffectSleep(st, left);
}

namespace {

// The level's advance after a frame that began at `frameStart`: `perMs(elapsed)` levels for
// the time the frame took; a frame too quick for one level sleeps until `frameMs` has passed
// and advances one. A slow frame thus moves the level further, a fast one waits.
template <typename PerMs>
int64_t LevelStep(EngineState& st, int64_t frameStart, int64_t frameMs, PerMs perMs) {
  const int64_t elapsed = EffectNow(st) - frameStart;
  const int64_t step = perMs(elapsed);
  if (step > 0) return step;
  EffectSleep(st, frameMs - elapsed);
  return 1;
}

// Every other byte of each row of the rectangle, starting with byte `parity`.
void FadeFrame(const Surface& fresh, const Surface& old, Surface& out, const Rect& r, int parity, unsigned level) {
  const int count = (r.right - r.left + 1) * 3;
  if (r.left == 0 && r.top == 0 && r.right == out.width - 1 && r.bottom == out.height - 1 && out.stride == count &&
      fresh.stride == count && old.stride == count) {
    // The whole screen is one run of bytes.
    FadeAlternateBytes(fresh.pixels.data(), old.pixels.data(), out.pixels.data(), count * out.height, parity, level);
    return;
  }
  for (int y = r.top; y <= r.bottom; ++y) {
    const int offset = r.left * 3;
    FadeAlternateBytes(fresh.Row(y) + offset, old.Row(y) + offset, out.Row(y) + offset, count, parity, level);
  }
}

// Loads the mask picture and tiles it over the work surface; a missing picture counts as all 0.
void TileMask(EffectRun& e) {
  EngineState& st = e.st;
  Surface& work = st.graphics.work.surface;
  FillSurface(work, 0);
  Sprite mask;
  LoadSpriteImageJ(st, mask, e.image);
  mask.transMode = TransMode::Copy;
  const int w = mask.VisibleWidth(), h = mask.Height();
  if (!mask.HasSurface() || w < 1 || h < 1) return;
  for (int y = 0; y < work.height; y += h) {
    for (int x = 0; x < work.width; x += w) DrawSprite(st, mask, work, nullptr, x, y);
  }
}

}  // namespace

void CrossFadeStep(const Surface& fresh, const Surface& old, Surface& out, const Rect& r, int parity, unsigned level) {
  FadeFrame(fresh, old, out, r, parity, level);
}

// Type 10. The old picture is kept in the work surface and the frames are written to the
// screen surface, which is what the window shows.
void CrossFade(EffectRun& e) {
  EngineState& st = e.st;
  GraphicsState& g = st.graphics;
  if (e.duration <= 0) return;
  CopyRect(g.screen.surface, g.work.surface, e.r);
  const int64_t duration = e.duration;
  int64_t level = 1;
  for (int frame = 0;; ++frame) {
    const int64_t frameStart = EffectNow(st);
    FadeFrame(g.composition.surface, g.work.surface, g.screen.surface, e.r, frame % 2 == 0 ? 1 : 0,
              static_cast<unsigned>(level));
    PresentRect(st, &e.r);
    EffectPump(st);
    if (level == 255) return;
    level += LevelStep(st, frameStart, duration / 256, [&](int64_t ms) { return ms * 256 / duration; });
    level = std::min<int64_t>(level, 255);  // the frame at 255 is always drawn
  }
}

// Type 15: pixels whose mask value the threshold has passed get the new colour, once.
void MaskWipe(EffectRun& e) {
  EngineState& st = e.st;
  GraphicsState& g = st.graphics;
  if (e.duration <= 0) return;
  TileMask(e);
  Surface& work = g.work.surface;
  const int64_t unit = std::max(e.duration / 256, 1);  // ms per threshold step
  for (int64_t t = 1; t < 255;) {
    const int64_t frameStart = EffectNow(st);
    for (int y = e.r.top; y <= e.r.bottom; ++y) {
      uint8_t* m = work.Row(y);
      const uint8_t* n = g.composition.surface.Row(y);
      uint8_t* d = g.screen.surface.Row(y);
      for (int x = e.r.left; x <= e.r.right; ++x) {
        if (m[x * 3] > t) continue;
        d[x * 3] = n[x * 3], d[x * 3 + 1] = n[x * 3 + 1], d[x * 3 + 2] = n[x * 3 + 2];
        m[x * 3] = 255;
      }
    }
    PresentRect(st, &e.r);
    EffectPump(st);
    t += LevelStep(st, frameStart, e.duration / 256, [&](int64_t ms) { return ms / unit; });
  }
}

// Type 18: each pixel fades in over the 255 levels after its mask value.
void SoftMaskWipe(EffectRun& e) {
  EngineState& st = e.st;
  GraphicsState& g = st.graphics;
  if (e.duration <= 0) return;
  TileMask(e);
  const Surface old = g.screen.surface;
  const Surface& work = g.work.surface;
  std::vector<uint8_t> done(static_cast<size_t>(e.width) * e.height, 0);
  const int64_t duration = e.duration;
  for (int64_t level = 1; level <= 511;) {
    const int64_t frameStart = EffectNow(st);
    for (int y = e.r.top; y <= e.r.bottom; ++y) {
      const uint8_t* m = work.Row(y);
      const uint8_t* n = g.composition.surface.Row(y);
      const uint8_t* o = old.Row(y);
      uint8_t* d = g.screen.surface.Row(y);
      uint8_t* doneRow = done.data() + static_cast<size_t>(y - e.r.top) * e.width;
      for (int x = e.r.left; x <= e.r.right; ++x) {
        if (doneRow[x - e.r.left]) continue;
        const int diff = static_cast<int>(level) - m[x * 3];
        const int i = x * 3;
        if (diff >= 255) {
          d[i] = n[i], d[i + 1] = n[i + 1], d[i + 2] = n[i + 2];
          doneRow[x - e.r.left] = 1;
        } else if (diff > 0) {
          BlendBytes(d + i, n + i, o + i, 3, static_cast<unsigned>(diff));
        } else {
          d[i] = o[i], d[i + 1] = o[i + 1], d[i + 2] = o[i + 2];
        }
      }
    }
    PresentRect(st, &e.r);
    EffectPump(st);
    level += LevelStep(st, frameStart, duration / 512, [&](int64_t ms) { return ms * 512 / duration; });
  }
}

}  // namespace talemill
