#pragma once
// What other subsystems may ask of the graphics subsystem beyond composing and effects
// (compose.h, effects.h, blend.h, loader.h): the settings it owns that their commands change.
#include "graphics/graphics_state.h"

namespace talemill {

struct EngineState;

// `underline`: the y of the standing pictures' bottom edge.
void SetCharacterBaseLine(EngineState& st, int y);
// `noteraseman`: the characters stay composed while all sprites are hidden.
void SetCharactersStay(EngineState& st);
// Shows or hides sprite `n` as `vsp` would (a free slot or a number outside 0 ... 999 is left
// alone); the text window's parts go and come back with it this way.
void SetSpriteVisible(EngineState& st, int n, bool visible);
// Sprite `n` made visible showing cell `cell` (cut to its cells), marked dirty when either
// changed; a free slot or a number outside 0 ... 999 is left alone.
void ShowSpriteCell(EngineState& st, int n, int cell);
// Sprite `n` made visible at (x, y), its old and new places marked dirty.
void ShowSpriteAt(EngineState& st, int n, int x, int y);
// The system menu takes the text window down (on) or gives it back (off). Under `mode_saya`
// sprites 0-9 and the bars and numbers leave the composition meanwhile: the whole screen is
// marked dirty, for the window's own redraw to show.
void SetMenuTakesWindowDown(EngineState& st, bool on);
// What the buttons need to know of sprite `n`; nullptr for a free slot or a number outside.
const SpriteSlot* UsedSpriteSlot(const EngineState& st, int n);

}  // namespace talemill
