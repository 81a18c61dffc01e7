/*
 * Runs the change from the old picture, held in the screen surface, to the new one, which Compose
 * has already put in the composition surface. RunEffect settles the type and duration, looks the
 * type up in a table and calls its function. Most of these work in timed steps: alter the screen
 * surface, present it, pump messages, then sleep out the rest of the step. Afterwards RunEffect
 * copies the new picture over whatever the steps left, unless the effect is one that keeps the old
 * picture.
 */
#include "graphics/effects.h"

#include <algorithm>
#include <cstring>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/hooks.h"
#include "graphics/blend.h"
#include "graphics/compose.h"
#include "graphics/effect_steps.h"
#include "platform/platform.h"
#include "script/readers.h"

namespace talemill {

namespace {

void CopyColumn(EffectRun& e, int x) { CopyRect(e.st.graphics.composition.surface, e.st.graphics.screen.surface, Rect{x, e.r.top, x, e.r.bottom}); }
void CopyRow(EffectRun& e, int y) { CopyRect(e.st.graphics.composition.surface, e.st.graphics.screen.surface, Rect{e.r.left, y, e.r.right, y}); }

// Types 2-5: 16 steps, each drawing every 16th column (row) of the rectangle.
void Blinds(EffectRun& e) {
  const bool columns = e.type == 2 || e.type == 3;
  const bool forward = e.type == 2 || e.type == 4;
  for (int step = 0; step < 16; ++step) {
    const int64_t start = EffectNow(e.st);
    // k takes each value 0 to 15 once, so after the last step every column (row) has been copied
    // exactly once, in rising order for types 2 and 4 and falling for 3 and 5.
    const int k = forward ? step : 15 - step;
    if (columns) {
      for (int x = e.r.left + k; x <= e.r.right; x += 16) CopyColumn(e, x);
    } else {
      for (int y = e.r.top + k; y <= e.r.bottom; y += 16) CopyRow(e, y);
    }
    PresentRect(e.st, &e.r);
    EffectPump(e.st);
    FinishStep(e.st, start, e.duration / 16);
  }
}

// Types 6-9: a band of 24 lines sweeping across; line x is drawn at step 24 * (x - 23 * (x / 24)).
void Stripes(EffectRun& e) {
  EngineState& st = e.st;
  const bool columns = e.type == 6 || e.type == 7;
  const bool forward = e.type == 6 || e.type == 8;
  // The count of steps grows with the screen so that the last line is reached: 640 columns give
  // 1169 / 24 + 1 = 49 steps and 480 rows give 43. The step time is then duration / 48 or duration
  // / 42.
  const int top = columns ? st.ScreenWidth * 1170 / 640 - 1 : st.ScreenHeight * 1010 / 480 - 1;
  const int64_t stepMs = columns ? static_cast<int64_t>(st.ScreenWidth) * e.duration / 30720
                                 : static_cast<int64_t>(st.ScreenHeight) * e.duration / 20160;
  const int lo = columns ? e.r.left : e.r.top, hi = columns ? e.r.right : e.r.bottom;
  const int steps = top / 24 + 1;
  for (int i = 0; i < steps; ++i) {
    const int64_t start = EffectNow(st);
    const int s = 24 * (forward ? i : steps - 1 - i);
    for (int k = 0; k < 24; ++k) {
      // k is the remainder of the line divided by 24, so each line comes up in exactly one step.
      // Column 50 has k 2 and is drawn at s 96, as 96 - 46 = 50. Lines outside the rectangle are
      // passed over but still take their share of time.
      const int line = s - 23 * k;
      if (line < lo || line > hi) continue;
      columns ? CopyColumn(e, line) : CopyRow(e, line);
    }
    PresentRect(st, &e.r);
    EffectPump(st);
    FinishStep(st, start, stepMs);
  }
}

// Types 11-14: the old picture slides away while the new one comes in from one side.
void Scroll(EffectRun& e) {
  EngineState& st = e.st;
  Surface& screen = st.graphics.screen.surface;
  const Surface& fresh = st.graphics.composition.surface;
  const int w = st.ScreenWidth, h = st.ScreenHeight;
  const bool horizontal = e.type == 11 || e.type == 12;
  const int band = horizontal ? 8 : 6;
  const int64_t stepMs = horizontal ? static_cast<int64_t>(w) * e.duration / 51200 : static_cast<int64_t>(h) * e.duration / 38400;
  const int size = horizontal ? w : h;
  for (int i = 0; i * band <= size - band; ++i) {
    const int64_t start = EffectNow(st);
    const bool fromStart = e.type == 11 || e.type == 13;  // enters at the left or the top
    // The edge nearest the old picture comes in first. On a 640 pixel wide screen type 11 starts
    // with columns 632-639 of the new picture at the left and ends with 0-7; type 12 starts with
    // 0-7 at the right. That makes 80 steps of duration / 80.
    const int n = fromStart ? (size - band) - i * band : i * band;
    if (horizontal) {
      for (int y = 0; y < h; ++y) {
        uint8_t* row = screen.Row(y);
        if (fromStart) {
          // Source and target overlap within the row, which is why this is memmove; the strip
          // comes from another surface, so memcpy will do.
          std::memmove(row + band * 3, row, static_cast<size_t>(w - band) * 3);
          std::memcpy(row, fresh.Row(y) + n * 3, static_cast<size_t>(band) * 3);
        } else {
          std::memmove(row, row + band * 3, static_cast<size_t>(w - band) * 3);
          std::memcpy(row + (w - band) * 3, fresh.Row(y) + n * 3, static_cast<size_t>(band) * 3);
        }
      }
    } else {
      const size_t rowBytes = static_cast<size_t>(w) * 3;
      if (fromStart) {
        // Going from the bottom up, each row is read before it is overwritten. The other direction
        // would repeat the top rows down the whole screen; the upward scroll below needs the
        // opposite order for the same reason.
        for (int y = h - 1; y >= band; --y) std::memcpy(screen.Row(y), screen.Row(y - band), rowBytes);
        for (int k = 0; k < band; ++k) std::memcpy(screen.Row(k), fresh.Row(n + k), rowBytes);
      } else {
        for (int y = 0; y < h - band; ++y) std::memcpy(screen.Row(y), screen.Row(y + band), rowBytes);
        for (int k = 0; k < band; ++k) std::memcpy(screen.Row(h - band + k), fresh.Row(n + k), rowBytes);
      }
    }
    PresentRect(st, nullptr);
    EffectPump(st);
    FinishStep(st, start, stepMs);
  }
}

// Square blocks of side n anchored at the bottom-left corner, each the colour of its bottom-left pixel.
void Mosaic(const Surface& from, Surface& to, int n) {
  const int w = std::min(from.width, to.width), h = std::min(from.height, to.height);
  for (int by = 0; by < h; by += n) {  // rows counted from the bottom (storage order)
    // Rows are addressed from the start of the storage and not through Row, which counts from the
    // top. With n 5, rows 5-9 all take their colours from row 5, and blocks at the right and top
    // edges are cut short.
    const uint8_t* base = from.pixels.data() + static_cast<size_t>(by) * from.stride;
    for (int y = by; y < std::min(by + n, h); ++y) {
      uint8_t* out = to.pixels.data() + static_cast<size_t>(y) * to.stride;
      for (int bx = 0; bx < w; bx += n) {
        const uint8_t* c = base + bx * 3;
        for (int x = bx; x < std::min(bx + n, w); ++x) out[x * 3] = c[0], out[x * 3 + 1] = c[1], out[x * 3 + 2] = c[2];
      }
    }
  }
}

void Mosaics(EffectRun& e) {
  EngineState& st = e.st;
  GraphicsState& g = st.graphics;
  const bool small = st.ScreenWidth < 640;
  std::vector<int> sides = {5, 10, 20, 40, 80};
  if (!small) sides.push_back(160);
  // Small screens have one size fewer but steps twice as long: a duration of 1000 gives five steps
  // of 200 ms, and six of 100 ms on larger ones.
  const int64_t stepMs = e.duration / 10 * (small ? 2 : 1);
  const bool out = e.type == 16;
  // Type 16 coarsens the old picture, which the steps overwrite on the screen, so they sample a
  // copy in the work surface. Type 17 goes from the largest blocks of the new picture to the
  // smallest.
  if (out) CopyRect(g.screen.surface, g.work.surface, WholeScreen(st));
  const Surface& from = out ? g.work.surface : g.composition.surface;
  for (size_t i = 0; i < sides.size(); ++i) {
    const int64_t start = EffectNow(st);
    Mosaic(from, g.screen.surface, sides[out ? i : sides.size() - 1 - i]);
    PresentRect(st, nullptr);
    EffectPump(st);
    FinishStep(st, start, stepMs);
  }
}

// Type 90: the old picture stays for the duration; the new one is not shown.
void Hold(EffectRun& e) {
  EngineState& st = e.st;
  CopyRect(st.graphics.screen.surface, st.graphics.work.surface, WholeScreen(st));
  for (int pass = 0; pass < 10; ++pass) {
    const int64_t start = EffectNow(st);
    // The limit of ScreenHeight messages a pass keeps a steady stream of messages from stopping
    // the effect's progress.
    for (int m = 0; m < st.ScreenHeight && PumpOneMessage(st, PumpVariant::C); ++m) {
    }
    PresentRect(st, nullptr);
    FinishStep(st, start, e.duration / 10);
  }
}

// Has nothing to do, because the copy at the end of RunEffect shows the new picture.
void Instant(EffectRun&) {}

struct BuiltInEffect {
  int type;
  void (*run)(EffectRun&);
  bool showsNewPicture;  // false: the effect leaves the old picture and marks the screen dirty
};

const BuiltInEffect kEffects[] = {
    {1, Instant, true},      {2, Blinds, true},   {3, Blinds, true},    {4, Blinds, true},     {5, Blinds, true},
    {6, Stripes, true},      {7, Stripes, true},  {8, Stripes, true},   {9, Stripes, true},    {10, CrossFade, true},
    {11, Scroll, true},      {12, Scroll, true},  {13, Scroll, true},   {14, Scroll, true},    {15, MaskWipe, true},
    {16, Mosaics, false},    {17, Mosaics, true}, {18, SoftMaskWipe, true}, {90, Hold, false},
};

const BuiltInEffect* FindEffect(int type) {
  for (const BuiltInEffect& b : kEffects) {
    if (b.type == type) return &b;
  }
  return nullptr;
}

// Type 99: the plug-in animates the change itself; afterwards the new picture is shown whole.
void RunPluginEffect(EngineState& st, int duration, std::string_view image, const Rect* rect, bool skipping) {
  // RunEffect has already checked that the runEffect hook is set. Both cuts can apply: a duration
  // of 800 becomes 400 at speed 1 and then 50 while skipping.
  GraphicsState& g = st.graphics;
  Rect r = rect ? *rect : WholeScreen(st);
  r.left = std::max(r.left, 0), r.top = std::max(r.top, 0);
  r.right = std::min(r.right, st.ScreenWidth - 1), r.bottom = std::min(r.bottom, st.ScreenHeight - 1);
  if (g.effectSpeed == 1) duration /= 2;
  if (skipping) duration /= 8;
  if (!g.surfacesReady) return;
  g.pluginCalls.runEffect(st, image, r, duration);
  if (r.right >= r.left && r.bottom >= r.top) {
    CopyRect(g.composition.surface, g.screen.surface, r);
    PresentRect(st, &r);
  }
  g.dirty = Rect{};
  EffectSleep(st, g.effectBlank);
}

bool Skipping(EngineState& st) { return st.graphics.textLayer.skipping && st.graphics.textLayer.skipping(st); }

}  // namespace

void RunEffect(EngineState& st, int type, int duration, std::string_view image, const Rect* rect) {
  GraphicsState& g = st.graphics;
  const bool skipping = Skipping(st);
  // Effect 99 is a plug-in's, except at the instant speed and while skipping cuts effects
  // (then, as without plug-ins, the picture is shown at once).
  if (type == 99) {
    if (g.effectSpeed != 2 && !(g.effectCut && skipping) && g.pluginCalls.runEffect) {
      RunPluginEffect(st, duration, image, rect, skipping);
      return;
    }
    type = 1;
  }
  if (type == -1) FatalError(st, "エラー", "未定義のエフェクトを使いました");
  // Type 0 shows nothing and leaves the dirty rectangle alone, so changes add up until a later
  // effect shows them together.
  if (type == 0) return;
  Rect r = rect ? *rect : WholeScreen(st);
  // Emptied before the effect runs, not after: the effects that keep the old picture mark the
  // whole screen at the end, and that mark must last until the next composition.
  g.dirty = Rect{};
  r.left = std::max(r.left, 0), r.top = std::max(r.top, 0);
  r.right = std::min(r.right, st.ScreenWidth - 1), r.bottom = std::min(r.bottom, st.ScreenHeight - 1);
  if (g.effectSpeed == 1) duration /= 2;
  if (g.effectSpeed == 2) type = 1;
  // Tested before skipping can turn the type into 1, so a mask effect without its image is
  // reported even when the effect would be cut. Only the instant speed passes it by.
  if (g.effectSpeed != 2 && (type == 15 || type == 18) && image.empty()) {
    FatalError(st, "エラー", "エフェクトの三番目の画像指定がありません。");
  }
  if (skipping) {
    if (g.effectCut) type = 1;
    else duration /= 8;
  }
  if (r.right < r.left || r.bottom < r.top || !g.surfacesReady) return;
  const BuiltInEffect* effect = FindEffect(type);
  // Types 0, -1 and 99 were dealt with above, so what is left here is a number the table lacks.
  // The code below uses effect unchecked and counts on FatalError not coming back.
  if (!effect) FatalError(st, "エラー", "不正なエフェクト番号です。EFFECT命令をチェックしてください。");

  EffectRun run{st, type, std::max(duration, 0), StrBuf(image), r, r.right - r.left + 1, r.bottom - r.top + 1};
  effect->run(run);
  if (!effect->showsNewPicture) {
    EffectSleep(st, g.effectBlank);
    AddDirtyScreen(st);
    return;
  }
  // Steps may leave lines or blocks unfinished through rounding or by design; this copy makes the
  // end picture exact.
  CopyRect(g.composition.surface, g.screen.surface, r);
  PresentRect(st, &r);
  if (type != 1) EffectSleep(st, g.effectBlank);
}

// Compose has to come first, as RunEffect only copies what the composition surface already holds.
void ShowDirty(EngineState& st) {
  const Rect dirty = st.graphics.dirty;
  Compose(st, &dirty);
  RunEffect(st, 1, 0, {}, &dirty);
}

void RunEffectArgument(EngineState& st) {
  GraphicsState& g = st.graphics;
  const int n = ReadNumber(st);
  SkipBlanks(st);
  // With a comma after it the number is an effect type, and the duration and an optional image
  // follow; alone it is a slot of the effect table. So "10,500" runs type 10 for 500 ms, while
  // "10" runs whatever slot 10 holds.
  if (NextIsComma(st)) {
    ReadComma(st);
    const int duration = ReadNumber(st);
    StrBuf image;
    if (NextIsComma(st)) {
      ReadComma(st);
      image = ReadString(st);
    }
    const Rect dirty = g.dirty;
    Compose(st, &dirty);
    RunEffect(st, n, duration, image, &dirty);
    return;
  }
  // A lone 0 returns before composing, and the dirty rectangle waits for a later command.
  if (n == 0) return;
  // A slot number outside the table is an effect that was never defined.
  if (n < 0 || n >= kEffectSlots) FatalError(st, "エラー", "未定義のエフェクトを使いました");
  const EffectSlot slot = g.effects[static_cast<size_t>(n)];
  const Rect dirty = g.dirty;
  Compose(st, &dirty);
  RunEffect(st, slot.type, slot.duration, slot.image, &dirty);
}

}  // namespace talemill
