#pragma once
// The call stack shared by subroutines and `for` loops. Its limit is counted in entries: a
// subroutine frame takes one, a loop frame four (1000 entries in all).
#include <string_view>

#include "script/script_state.h"

namespace talemill {

struct EngineState;

// Pushes a subroutine frame returning to `returnOffset`. When the stack is full the run ends
// with "スタックエラー" and `overflowMessage` (each caller has its own, such as
// "gosub文のせいでスタックが溢れました。").
void PushSubroutine(EngineState& st, int returnOffset, FrameKind kind, std::string_view overflowMessage,
                    char waitMark = 0);
// The top frame, or nullptr when the stack is empty.
CallFrame* TopFrame(EngineState& st);
void PopFrame(EngineState& st);
void ClearCallStack(EngineState& st);

}  // namespace talemill
