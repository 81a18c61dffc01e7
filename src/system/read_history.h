#pragma once
// The read history: one bit per byte offset of the loaded script, set when the execution loop
// starts a statement there, kept in kidoku.dat so that skip mode stops at text never seen.
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

// `kidokuskip`: a bitmap of ScriptLength / 8 zero bytes, then what kidoku.dat holds.
void StartReadHistory(EngineState& st);
bool IsRead(const EngineState& st, int offset);
void MarkRead(EngineState& st, int offset);
// The history is forgotten (a new start): the loop marks nothing until `kidokuskip` again.
void StopReadHistory(EngineState& st);
// The loop's step at each statement, for an offset it found unread: unread text ends skip mode
// (when the read-history skip is on), then the offset is marked.
void MarkUnreadStatement(EngineState& st, int offset);
// The same step at ReadPos, as the loop takes it: nothing when the offset is read already.
void MarkStatementRead(EngineState& st);
// The skip request (menu 40006, the `n` key) is refused here: the read-history skip is on, the
// history exists and the text at ReadPos is unread.
bool SkipRefusedAtReadPos(const EngineState& st);

// The read-history skip (`kidokumode`, menu items 40025/40026, the environment file).
bool ReadSkipOn(const EngineState& st);
void SetReadSkipOn(EngineState& st, bool on);

// The bitmap's bytes as kidoku.dat holds them; empty without `kidokuskip`.
std::string_view ReadHistoryBytes(const EngineState& st);
// Takes up to the bitmap's size from `bytes` (a shorter file leaves the rest unread).
void TakeReadHistoryBytes(EngineState& st, std::string_view bytes);
// Writes kidoku.dat when the history exists and has changed.
void SaveReadHistory(EngineState& st);

}  // namespace talemill
