#pragma once
// The mouse pointer: moving it for the keyboard, and the picture the game gives it.

namespace talemill {

struct EngineState;

// Moves the pointer to the screen position; the move reaches the waits as a pointer move.
void MovePointer(EngineState& st, int x, int y);
// Whether the left button is held now.
bool LeftButtonHeld(EngineState& st);

}  // namespace talemill
