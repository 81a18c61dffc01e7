#pragma once
// What the built-in effects share: the run's parameters and the pacing helpers.
#include "graphics/graphics_state.h"

namespace talemill {

struct EngineState;

struct EffectRun {
  EngineState& st;
  int type;
  int duration;
  StrBuf image;
  Rect r;  // inclusive, on the screen
  int width, height;
};

int64_t EffectNow(EngineState& st);
void EffectSleep(EngineState& st, int64_t ms);
// One turn of the pump (the drawing-loop variant).
void EffectPump(EngineState& st);
// Draws the rectangle of the screen surface to the window (nullptr = all of it).
void PresentRect(EngineState& st, const Rect* r);
// Sleeps what is left of a step that began at `start` and should last `stepMs`.
void FinishStep(EngineState& st, int64_t start, int64_t stepMs);

// One cross-fade frame: every other byte of each row of `r` (from byte `parity`) becomes
// mul(fresh, level) + mul(old, 255 - level) in `out`.
void CrossFadeStep(const Surface& fresh, const Surface& old, Surface& out, const Rect& r, int parity, unsigned level);

// The fades and wipes (effects_fade.cpp).
void CrossFade(EffectRun& e);
void MaskWipe(EffectRun& e);
void SoftMaskWipe(EffectRun& e);

}  // namespace talemill
