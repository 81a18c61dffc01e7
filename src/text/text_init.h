#pragma once

namespace talemill {

struct EngineState;

// Fills the text subsystem's hooks (display lines, erasing the window); called at start-up.
void TextInit(EngineState& st);
// What the engine reset sets: the window's defaults, an empty page, the modes off.
void ResetTextState(EngineState& st);
// The soft reset's part: page, indentation, text hiding, text mode, abort flags, skip and auto.
void TextSoftReset(EngineState& st);
// The end of the definition section: the game's default face becomes the next page's face.
void TextDefineEnded(EngineState& st);

}  // namespace talemill
