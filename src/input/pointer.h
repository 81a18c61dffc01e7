#pragma once
// The mouse pointer: moving it for the keyboard, and the picture the game gives it.
#include <string_view>

namespace talemill {

struct EngineState;

// Moves the pointer to the screen position; the move reaches the waits as a pointer move.
void MovePointer(EngineState& st, int x, int y);
// The pointer shows the picture of a cursor, icon or BMP file of the game (on disk, else in
// the archives); an empty name or one that gives no picture brings back the standard arrow.
void ShowGamePointer(EngineState& st, std::string_view file);
// Whether the left button is held now.
bool LeftButtonHeld(EngineState& st);

}  // namespace talemill
