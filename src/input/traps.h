#pragma once
// Click and timer traps, the click-value register, simple waits and the script timer.
#include <cstdint>

#include "script/command_table.h"

namespace talemill {

struct EngineState;

// The trap check, run by the execution loop before a statement while PendingWork::Traps is set:
// fires a due timer trap, or a click trap whose click has come, by jumping to its label, and
// clears the bit (the next pump turn sets it again while a trap is armed).
void CheckTraps(EngineState& st);
// After a trap command: with a trap armed, its check runs before the next statement; with none,
// it does not run at all.
void UpdateTrapWork(EngineState& st);
// For the shell at start-up: registers the trap check as the pending work of PendingWork::Traps.
void InstallTraps(EngineState& st);
// A pump turn has passed, so a click may have come or the clock moved on: while a trap is armed,
// its check runs before the next statement. Between pump turns nothing can fire a trap, so the
// statements between them run on the loop's fast path.
void NoteTrapsAfterPump(EngineState& st);
// Whether CheckTraps has anything to look at (a trap with a label).
bool TrapsArmed(const EngineState& st);
// A button release seen by the window procedure: writes 1 (left) or -1 (right) into the
// variable armed by `lr_trap_value`, once.
void NoteButtonReleaseForTrapValue(EngineState& st, bool left);
// The soft reset's share: no traps, no armed register.
void ResetTraps(EngineState& st);

// The millisecond clock as the traps and timers count it (wrapping at 32 bits), and whether a
// deadline on it has come; a deadline up to 2^31 ms ahead counts as not yet come.
uint32_t TrapClock(EngineState& st);
inline bool DeadlinePassed(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

// The commands of traps, waits and the timer.
CommandSpan TrapCommands();

}  // namespace talemill
