#pragma once
// The game folder's ogg player library (tmogg.dll), bound once at start-up.

namespace talemill {

struct EngineState;

// Loads and binds tmogg.dll when the game folder has it, and calls its Initialize.
void BindOggPlayer(EngineState& st);
// Calls the ogg player's Finalize and unloads it.
void ReleaseOggPlayer(EngineState& st);

}  // namespace talemill
