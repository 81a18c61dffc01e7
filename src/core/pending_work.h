#pragma once
// Work pending before the next statement: one word that the execution loop tests once per
// statement. While it is zero, plain commands run back to back on the loop's fast path; while
// any bit is set, the loop runs the owners' work before every statement (and every separator).
//
// Each kind of work has one owner, which sets its bit when something must happen before the next
// statement and clears it when that is done:
//   - Reset      the shell (a soft reset was asked for, from the menu bar or the system menu);
//                the loop runs it through the `softReset` hook, which clears the bit.
//   - Traps      input: a trap is armed and a pump turn has passed (only a pump turn brings a
//                click or moves the clock on), so the statements between pump turns cost an
//                armed trap nothing; the trap check clears the bit.
//   - SavePoint  system: the text window stands at the top of an empty page (text sets it when a
//                page is cleared; the save-point work records the point and clears it).
// Work may also wait for the next statement that is not a plain command (a display line, a
// command that may wait, type or change what the loop checks): SetPendingBeforeUnplain. The loop
// then keeps its fast path for the plain statements on the way and moves the bit into `bits`
// just before such a statement, which then runs after the work. (Save points use this: the
// state at the top of a page is recorded before each statement there that may change it,
// while the plain ones between cost nothing.)
// The owner of each kind but Reset registers its work once at start-up with RegisterPendingWork;
// the work runs only while its bit is set, and keeps the bit when it wants to run again before
// the statement after. A bit with no work registered is simply cleared. Plain commands never
// set a bit (they only compute); a command that does is not plain.
//
// Work at offsets not yet marked (the read history) needs no bit: its owner (system) shares a
// bitmap with one bit per script offset, and the loop tests the bit at every offset where it
// starts a statement or passes a separator, on the fast path as well. Where the bit is clear, or
// the offset lies past the bitmap, the loop runs the owner's work with the offset; the work sets
// the bit, so an offset within the bitmap costs a call only the first time it is reached. No
// bitmap, no test.
#include <array>
#include <cstddef>
#include <cstdint>

namespace talemill {

struct EngineState;

// In the order the loop runs them.
enum class PendingWork : uint8_t { Reset, Traps, SavePoint, Count };

using PendingWorkFn = void (*)(EngineState&);

using MarkWorkFn = void (*)(EngineState&, int offset);

// The bitmap the owner shares; it stays the owner's, the loop only reads it.
struct StatementMarks {
  const uint8_t* bits = nullptr;
  size_t size = 0;  // bytes; 0: nothing is marked
  MarkWorkFn work = nullptr;
};

struct PendingWorkState {
  uint32_t bits = 0;  // one bit per PendingWork; the loop tests this word alone
  uint32_t beforeUnplain = 0;  // bits that wait for the next statement that is not plain
  std::array<PendingWorkFn, static_cast<std::size_t>(PendingWork::Count)> work{};
  StatementMarks marks;
};

constexpr uint32_t PendingBit(PendingWork kind) { return 1u << static_cast<unsigned>(kind); }

// For the owner of `kind`: work to do before the next statement, or none any more.
void SetPendingWork(EngineState& st, PendingWork kind);
void ClearPendingWork(EngineState& st, PendingWork kind);
bool IsWorkPending(const EngineState& st, PendingWork kind);
// The work runs before the next statement that is not a plain command; cleared with the bit.
void SetPendingBeforeUnplain(EngineState& st, PendingWork kind);
// For the execution loop, at a statement that is not plain: true when work waited for one (its
// bits are now pending).
inline bool PromoteBeforeUnplain(PendingWorkState& p) {
  if (p.beforeUnplain == 0) return false;
  p.bits |= p.beforeUnplain;
  p.beforeUnplain = 0;
  return true;
}
// For the owner of `kind` (not Reset), once at start-up: what runs while its bit is set.
void RegisterPendingWork(EngineState& st, PendingWork kind, PendingWorkFn work);
// For the execution loop: runs the work of every bit set, in the order of PendingWork.
void RunPendingWork(EngineState& st);

// For the owner of the marks: the bitmap (again after it moved or changed size), or none.
void ShareStatementMarks(EngineState& st, const uint8_t* bits, size_t size, MarkWorkFn work);
void DropStatementMarks(EngineState& st);
// For the execution loop, while marks are shared: the offset's bit is clear or has no place.
inline bool NeedsMark(const StatementMarks& m, int offset) {
  const size_t byte = static_cast<size_t>(static_cast<unsigned>(offset)) >> 3;
  return byte >= m.size || !((m.bits[byte] >> (offset & 7)) & 1);
}

}  // namespace talemill
