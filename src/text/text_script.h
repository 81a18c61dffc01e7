#pragma once
// The text engine's calls into the script's call stack: the textgosub and pretextgosub routines
// are entered like a gosub.

namespace talemill {

struct EngineState;

// Pushes a subroutine return to `offset` (fatal "スタックエラー" past 999 entries).
void PushReturnFrame(EngineState& st, int offset);
// Moves the return offset of the innermost subroutine frame by `delta` bytes.
void MoveReturnOffset(EngineState& st, int delta);
// The return offset of the innermost subroutine frame; -1 when there is none.
int ReturnOffset(const EngineState& st);
void SetReturnOffset(EngineState& st, int offset);

}  // namespace talemill
