#pragma once
// Transition effects: they carry the composed picture (composition surface, inside a rectangle)
// onto the screen surface and the window, pumping messages and pacing themselves on the
// platform clock, so a headless run computes every frame on its virtual clock.
#include <string_view>

#include "graphics/graphics_state.h"

namespace talemill {

struct EngineState;

// Runs effect `type` over `r` (inclusive; nullptr = the whole screen). Empties the dirty region.
void RunEffect(EngineState& st, int type, int duration, std::string_view image, const Rect* r);

// Reads an effect argument at ReadPos ("N" or "N,duration[,image]"), composes the dirty
// region and runs it. "0" alone does nothing and leaves the changes pending.
void RunEffectArgument(EngineState& st);

// Shows the pending changes at once (effect 1 over the dirty region).
void ShowDirty(EngineState& st);

// Shaking and white-out; they act on the shown picture without composing anything.
void Quake(EngineState& st, int amplitude, int duration);
void QuakeSwing(EngineState& st, bool horizontal, int swings, int duration);
void FlushOut(EngineState& st, int duration);

}  // namespace talemill
