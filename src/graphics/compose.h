#pragma once
// The compositor: the dirty region, the fixed layer order, and the animation tick.
#include "graphics/graphics_state.h"

namespace talemill {

struct EngineState;

// Grows the dirty region to cover the rectangle (inclusive), then cuts it to the screen.
void AddDirty(EngineState& st, int left, int top, int right, int bottom);
void AddDirtyScreen(EngineState& st);
// The rectangle of sprite slot n (the whole screen for a "*n" slot).
void DirtySprite(EngineState& st, int n);
void DirtyCharacter(EngineState& st, int position);
// The square around extended sprite n's centre that its picture can cover.
void DirtySprite2(EngineState& st, int n);
Rect WholeScreen(const EngineState& st);

// Rebuilds the composition surface inside `r` (inclusive; nullptr = the whole screen).
void Compose(EngineState& st, const Rect* r);

// Advances animated cells and shows what changed at once; every wait loop calls it each turn.
void AdvanceAnimations(EngineState& st);

// Start-up (and every restart): the define-block settings back to their defaults, the four
// screen-sized surfaces, the screen handed to the platform, the animation hook.
void InitGraphics(EngineState& st);
// The soft reset's share: layers emptied, filters off, surfaces black, the window black.
void ResetGraphics(EngineState& st);

// Character placement defaults: centres ScreenWidth / 4, / 2, * 3 / 4; base line ScreenHeight.
int CharacterCentre(const EngineState& st, int position);
int CharacterBaseLine(const EngineState& st);

}  // namespace talemill
